#include "nastavenia.h"

#include <array>
#include <iostream>

namespace pelmo {

namespace {

struct Scheme {
    MenuItem Item;
    std::uint8_t R, G, B;
};

// Scheme n is entry n - 1.
constexpr std::array<Scheme, 4> Schemes{{
    {MenuItem::Scheme1, 255, 255, 255},
    {MenuItem::Scheme2, 191, 191, 191},
    {MenuItem::Scheme3, 191, 0, 0},
    {MenuItem::Scheme4, 120, 90, 35},
}};

void TakeDefaults(TNastavenia& Settings, Toolkit& Ui) {
    Settings.ColorScheme = 1;
    Settings.UseTextures = true;
    Settings.Animations = true;
    Settings.MarkCapturable = true;
    Settings.NoMoveIsDraw = true;
    Ui.SetWindowWidth(560);
    Ui.SetWindowHeight(420);
    Ui.SetWindowLeft(10);
    Ui.SetWindowTop(10);
}

// A scheme choice reaches the file at once; the other settings wait for the window to close.
void ChooseScheme(TNastavenia& Settings, int n, Toolkit& Ui) {
    Settings.ApplyScheme(n, Ui);
    Ui.RefreshView();
    Settings.Save(Ui);
}

} // namespace

void ReadSettings(std::string_view Text, TNastavenia& Settings, Toolkit& Ui) {
    TextReader reader(Text);
    Settings.ColorScheme = reader.ReadInteger();
    reader.SkipLine();
    // A scheme we have no colours or textures for would leave the board half set up; such
    // a file is treated like any other file we cannot read.
    if (Settings.ColorScheme < 1 || Settings.ColorScheme > 4) {
        throw TextFileError("unknown colour scheme " + std::to_string(Settings.ColorScheme));
    }
    Settings.UseTextures = reader.ReadBoolean();
    Settings.Animations = reader.ReadBoolean();
    Settings.MarkCapturable = reader.ReadBoolean();
    Settings.NoMoveIsDraw = reader.ReadBoolean();
    // Each value reaches the window at once, so the window's size limits apply to it as read.
    Ui.SetWindowWidth(reader.ReadInteger());
    const int height = reader.ReadInteger();
    reader.SkipLine();
    Ui.SetWindowHeight(height);
    Ui.SetWindowLeft(reader.ReadInteger());
    const int top = reader.ReadInteger();
    reader.SkipLine();
    Ui.SetWindowTop(top);
}

std::string FormatSettings(const TNastavenia& Settings, const Toolkit& Ui) {
    TextWriter writer;
    writer.WriteInteger(Settings.ColorScheme);
    writer.WriteLineEnd();
    for (const bool flag : {Settings.UseTextures, Settings.Animations, Settings.MarkCapturable,
                            Settings.NoMoveIsDraw}) {
        writer.WriteBoolean(flag);
        writer.WriteLineEnd();
    }
    writer.WriteInteger(Ui.WindowWidth());
    writer.WriteChar(' ');
    writer.WriteInteger(Ui.WindowHeight());
    writer.WriteLineEnd();
    writer.WriteInteger(Ui.WindowLeft());
    writer.WriteChar(' ');
    writer.WriteInteger(Ui.WindowTop());
    writer.WriteLineEnd();
    return writer.Text();
}

void TNastavenia::Create(Toolkit& Ui) {
    std::error_code error;
    if (std::filesystem::exists(FileName, error)) {
        try {
            ReadSettings(ReadWholeFile(FileName), *this, Ui);
        } catch (const TextFileError&) {
            // Silently: the file keeps its content until the next write replaces it.
            TakeDefaults(*this, Ui);
        }
    } else {
        TakeDefaults(*this, Ui);
        Save(Ui);
    }
    ApplyScheme(ColorScheme, Ui);
    Ui.SetMenuChecked(MenuItem::NoMoveDraw, NoMoveIsDraw);
    Ui.SetMenuChecked(MenuItem::NoMoveWins, !NoMoveIsDraw);
    Ui.SetMenuChecked(MenuItem::Animations, Animations);
    Ui.SetMenuChecked(MenuItem::Textures, UseTextures);
    Ui.SetMenuChecked(MenuItem::MarkCapturable, MarkCapturable);
}

void TNastavenia::SetLightColor(std::uint8_t R, std::uint8_t G, std::uint8_t B) {
    LightR = R;
    LightG = G;
    LightB = B;
}

void TNastavenia::ApplyScheme(int n, Toolkit& Ui) {
    Ui.MarkTilesDirty();
    ColorScheme = n;
    for (const Scheme& scheme : Schemes) {
        Ui.SetMenuChecked(scheme.Item, false);
    }
    if (n >= 1 && n <= 4) {
        const Scheme& scheme = Schemes[static_cast<std::size_t>(n - 1)];
        Ui.SetMenuChecked(scheme.Item, true);
        SetLightColor(scheme.R, scheme.G, scheme.B);
    }
}

bool TNastavenia::Save(const Toolkit& Ui) const {
    try {
        WriteWholeFile(FileName, FormatSettings(*this, Ui));
        return true;
    } catch (const TextFileError& error) {
        // The game has no message for this: the settings stay in effect for this session.
        std::cerr << "pelmo: the settings were not saved: " << error.what() << '\n';
        return false;
    }
}

void TNastavenia::MenuItem11Click(Toolkit& Ui) {
    UseTextures = !UseTextures;
    Ui.SetMenuChecked(MenuItem::Textures, UseTextures);
    Ui.RefreshView();
}

void TNastavenia::MenuItem12Click(Toolkit& Ui) {
    Animations = !Animations;
    Ui.SetMenuChecked(MenuItem::Animations, Animations);
}

void TNastavenia::MenuItem13Click(Toolkit& Ui) {
    ChooseScheme(*this, 1, Ui);
}

void TNastavenia::MenuItem14Click(Toolkit& Ui) {
    ChooseScheme(*this, 2, Ui);
}

void TNastavenia::MenuItem15Click(Toolkit& Ui) {
    ChooseScheme(*this, 3, Ui);
}

void TNastavenia::MenuItem16Click(Toolkit& Ui) {
    ChooseScheme(*this, 4, Ui);
}

void TNastavenia::MenuItem21Click(Toolkit& Ui) {
    MarkCapturable = !MarkCapturable;
    Ui.SetMenuChecked(MenuItem::MarkCapturable, MarkCapturable);
    Ui.RefreshView();
}

void TNastavenia::MenuItem23Click(Toolkit& Ui) {
    NoMoveIsDraw = true;
    Ui.SetMenuChecked(MenuItem::NoMoveDraw, true);
    Ui.SetMenuChecked(MenuItem::NoMoveWins, false);
}

void TNastavenia::MenuItem24Click(Toolkit& Ui) {
    NoMoveIsDraw = false;
    Ui.SetMenuChecked(MenuItem::NoMoveDraw, false);
    Ui.SetMenuChecked(MenuItem::NoMoveWins, true);
}

} // namespace pelmo

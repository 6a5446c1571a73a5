#pragma once

// The player's settings and the window geometry, kept in nastavenia.kpr.

#include "core/options.h"
#include "core/toolkit.h"
#include "text_file.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace pelmo {

class TNastavenia : public PlayOptions {
  public:
    std::uint8_t LightR = 0;
    std::uint8_t LightG = 0;
    std::uint8_t LightB = 0;
    int ColorScheme = 0;

    // The file, relative to the working directory.
    std::filesystem::path FileName = "nastavenia.kpr";

    // Create: read the file (or take the defaults and write them at a first start), set the
    // window's size and position, apply the scheme and set the menu check marks.
    void Create(Toolkit& Ui);

    void SetLightColor(std::uint8_t R, std::uint8_t G, std::uint8_t B);
    void ApplyScheme(int n, Toolkit& Ui);
    // Writes the file (see WriteWholeFile); false, and one line on standard error, when it
    // could not be written. The settings in memory are never affected.
    bool Save(const Toolkit& Ui) const;

    // The settings menu.
    void MenuItem11Click(Toolkit& Ui);
    void MenuItem12Click(Toolkit& Ui);
    void MenuItem13Click(Toolkit& Ui);
    void MenuItem14Click(Toolkit& Ui);
    void MenuItem15Click(Toolkit& Ui);
    void MenuItem16Click(Toolkit& Ui);
    void MenuItem21Click(Toolkit& Ui);
    void MenuItem23Click(Toolkit& Ui);
    void MenuItem24Click(Toolkit& Ui);
};

// The settings file's seven lines, read in order into the settings; each window value is
// given to the window as soon as it is read. Throws TextFileError on the first value that
// breaks the reading rules, and for a colour scheme outside 1..4.
void ReadSettings(std::string_view Text, TNastavenia& Settings, Toolkit& Ui);

// The settings file's seven lines from the settings and the window's current geometry.
std::string FormatSettings(const TNastavenia& Settings, const Toolkit& Ui);

} // namespace pelmo

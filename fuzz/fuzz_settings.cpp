// Feeds arbitrary bytes to the settings reader. Whatever it accepts must be written and read
// back to the same settings and window geometry.

#include "persistence/nastavenia.h"
#include "support/recording_toolkit.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "fuzz_settings: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace pelmo;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    testing::RecordingToolkit ui;
    TNastavenia settings;
    try {
        ReadSettings(text, settings, ui);
    } catch (const TextFileError&) {
        return 0;
    }
    Require(settings.ColorScheme >= 1 && settings.ColorScheme <= 4, "an unknown scheme accepted");
    Require(ui.width >= ui.minWidth && ui.width <= ui.maxWidth, "a width beyond the limits");

    const std::string written = FormatSettings(settings, ui);
    testing::RecordingToolkit uiAgain;
    TNastavenia again;
    try {
        ReadSettings(written, again, uiAgain);
    } catch (const TextFileError&) {
        Require(false, "written settings could not be read back");
    }
    Require(again.ColorScheme == settings.ColorScheme &&
                again.UseTextures == settings.UseTextures &&
                again.Animations == settings.Animations &&
                again.MarkCapturable == settings.MarkCapturable &&
                again.NoMoveIsDraw == settings.NoMoveIsDraw,
            "settings changed on their way through the file");
    Require(uiAgain.width == ui.width && uiAgain.height == ui.height && uiAgain.left == ui.left &&
                uiAgain.top == ui.top,
            "the window geometry changed on its way through the file");
    Require(FormatSettings(again, uiAgain) == written, "settings are written differently twice");

    return 0;
}

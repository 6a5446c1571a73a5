#include "persistence/nastavenia.h"
#include "support/recording_toolkit.h"
#include "temp_folder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace pelmo {
namespace {

using testing::RecordingToolkit;

const char* const FirstStartFile = "1\r\nTRUE\r\nTRUE\r\nTRUE\r\nTRUE\r\n560 420\r\n10 10\r\n";

struct Geometry {
    int width, height, left, top;
};

class SettingsTest : public testing::TempFolderTest {
  protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        // Somewhere else than every default, so that a value left unset shows.
        ui.width = 900;
        ui.height = 700;
        ui.left = 333;
        ui.top = 444;
    }

    void ExpectGeometry(const Geometry& expected) const {
        EXPECT_EQ(ui.width, expected.width);
        EXPECT_EQ(ui.height, expected.height);
        EXPECT_EQ(ui.left, expected.left);
        EXPECT_EQ(ui.top, expected.top);
    }

    void ExpectFlags(bool textures, bool animations, bool mark, bool draw) const {
        EXPECT_EQ(settings.UseTextures, textures);
        EXPECT_EQ(settings.Animations, animations);
        EXPECT_EQ(settings.MarkCapturable, mark);
        EXPECT_EQ(settings.NoMoveIsDraw, draw);
    }

    void ExpectDefaults() const {
        EXPECT_EQ(settings.ColorScheme, 1);
        ExpectFlags(true, true, true, true);
        ExpectGeometry({560, 420, 10, 10});
        EXPECT_EQ(ui.checks.at(MenuItem::Scheme1), true);
    }

    void ExpectChecked(const std::vector<MenuItem>& checked,
                       const std::vector<MenuItem>& unchecked) const {
        for (const MenuItem item : checked) {
            SCOPED_TRACE(static_cast<int>(item));
            EXPECT_TRUE(ui.checks.at(item));
        }
        for (const MenuItem item : unchecked) {
            SCOPED_TRACE(static_cast<int>(item));
            EXPECT_FALSE(ui.checks.at(item));
        }
    }

    RecordingToolkit ui;
    TNastavenia settings;
};

TEST_F(SettingsTest, FirstStartTakesTheDefaultsAndWritesThem) {
    settings.Create(ui);

    EXPECT_EQ(ReadFile("nastavenia.kpr"), FirstStartFile);
    ExpectDefaults();
    EXPECT_EQ(settings.LightR, 255);
    EXPECT_EQ(settings.LightG, 255);
    EXPECT_EQ(settings.LightB, 255);
    ExpectChecked({MenuItem::Textures, MenuItem::Animations, MenuItem::Scheme1,
                   MenuItem::MarkCapturable, MenuItem::NoMoveDraw},
                  {MenuItem::Scheme2, MenuItem::Scheme3, MenuItem::Scheme4, MenuItem::NoMoveWins});
    EXPECT_EQ(ui.tilesDirtyMarks, 1);
    EXPECT_EQ(ui.refreshes, 0); // the window repaints after the referee's update
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(SettingsTest, ReadsEveryValueOfAValidFile) {
    WriteFile("nastavenia.kpr", "4\r\ntrue\r\nFalse\r\n0\r\n2\r\n700 500\r\n-30 40\r\n");
    settings.Create(ui);

    EXPECT_EQ(settings.ColorScheme, 4);
    ExpectFlags(true, false, false, true);
    ExpectGeometry({700, 500, -30, 40});
    EXPECT_EQ(settings.LightR, 120);
    EXPECT_EQ(settings.LightG, 90);
    EXPECT_EQ(settings.LightB, 35);
    ExpectChecked({MenuItem::Textures, MenuItem::Scheme4, MenuItem::NoMoveDraw},
                  {MenuItem::Animations, MenuItem::Scheme1, MenuItem::Scheme2, MenuItem::Scheme3,
                   MenuItem::MarkCapturable, MenuItem::NoMoveWins});
}

TEST_F(SettingsTest, NoMoveIsLossChecksTheOtherItem) {
    WriteFile("nastavenia.kpr", "1\r\nTRUE\r\nTRUE\r\nTRUE\r\nFALSE\r\n560 420\r\n10 10\r\n");
    settings.Create(ui);
    EXPECT_FALSE(settings.NoMoveIsDraw);
    ExpectChecked({MenuItem::NoMoveWins}, {MenuItem::NoMoveDraw});
}

TEST_F(SettingsTest, UnreadableFileFallsBackToTheDefaultsSilentlyAndStaysUnchanged) {
    // Every file starts with values unlike the defaults, so values read before the failure
    // must be overwritten.
    const struct {
        const char* name;
        std::string content;
    } cases[] = {
        {"yes on line 4", "3\r\nFALSE\r\nFALSE\r\nyes\r\nFALSE\r\n700 500\r\n1 2\r\n"},
        {"trailing blank after TRUE",
         "3\r\nFALSE\r\nFALSE\r\nTRUE \r\nFALSE\r\n700 500\r\n1 2\r\n"},
        {"leading blank before TRUE",
         "3\r\nFALSE\r\n TRUE\r\nFALSE\r\nFALSE\r\n700 500\r\n1 2\r\n"},
        {"empty Boolean line", "3\r\nFALSE\r\n\r\nFALSE\r\nFALSE\r\n700 500\r\n1 2\r\n"},
        {"Boolean line missing", "3\r\nFALSE\r\nFALSE\r\n"},
        {"empty file", ""},
        {"a word on line 1", "modra\r\nFALSE\r\nFALSE\r\nFALSE\r\nFALSE\r\n700 500\r\n1 2\r\n"},
        {"scheme 0", "0\r\nFALSE\r\nFALSE\r\nFALSE\r\nFALSE\r\n700 500\r\n1 2\r\n"},
        {"scheme 5", "5\r\nFALSE\r\nFALSE\r\nFALSE\r\nFALSE\r\n700 500\r\n1 2\r\n"},
        {"negative scheme", "-1\r\nFALSE\r\nFALSE\r\nFALSE\r\nFALSE\r\n700 500\r\n1 2\r\n"},
        {"a non-number for the height",
         "3\r\nFALSE\r\nFALSE\r\nFALSE\r\nFALSE\r\n700 x\r\n1 2\r\n"},
        {"a non-number for the top",
         "3\r\nFALSE\r\nFALSE\r\nFALSE\r\nFALSE\r\n700 500\r\n1 2px\r\n"},
        {"a width beyond 32 bits",
         "3\r\nFALSE\r\nFALSE\r\nFALSE\r\nFALSE\r\n9999999999 5\r\n1 2\r\n"},
        {"binary", std::string("\0\x01\xff\xfe", 4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingToolkit fresh;
        fresh.width = 900;
        ui = fresh;
        settings = TNastavenia();
        WriteFile("nastavenia.kpr", c.content);

        settings.Create(ui);

        ExpectDefaults();
        EXPECT_EQ(settings.LightR, 255);
        ExpectChecked(
            {MenuItem::Textures, MenuItem::Animations, MenuItem::Scheme1, MenuItem::MarkCapturable,
             MenuItem::NoMoveDraw},
            {MenuItem::Scheme2, MenuItem::Scheme3, MenuItem::Scheme4, MenuItem::NoMoveWins});
        EXPECT_TRUE(ui.messages.empty());
        EXPECT_EQ(ReadFile("nastavenia.kpr"), c.content);
    }
}

TEST_F(SettingsTest, AFolderInPlaceOfTheFileGivesTheDefaultsAndIsLeftAlone) {
    std::filesystem::create_directories("nastavenia.kpr/inside");
    settings.Create(ui);
    ExpectDefaults();
    EXPECT_TRUE(std::filesystem::is_directory("nastavenia.kpr/inside"));
}

TEST_F(SettingsTest, ReadsTheWindowLinesNumberByNumber) {
    const std::string flags = "2\r\nTRUE\r\nFALSE\r\nTRUE\r\nFALSE\r\n";
    const struct {
        const char* name;
        std::string lines; // from line 6 on
        Geometry expected;
    } cases[] = {
        {"a third number on line 6 is ignored", "700 560 99\r\n20 30\r\n", {700, 560, 20, 30}},
        {"height found on the next line", "700\r\n560\r\n20 30\r\n", {700, 560, 20, 30}},
        {"blanks and tabs between", " \t700\t\t560 \r\n  20   30  \r\n", {700, 560, 20, 30}},
        {"sizes held to the window's limits", "2000 10\r\n0 0\r\n", {960, 420, 0, 0}},
        {"negative sizes count as the minimum", "-5 -5\r\n-100 -200\r\n", {560, 420, -100, -200}},
        {"file ends after line 5", "", {560, 420, 0, 0}},
        {"file ends after the width", "700", {700, 420, 0, 0}},
        {"file ends after the left", "700 500\r\n25", {700, 500, 25, 0}},
        {"no final line end", "700 500\r\n25 35", {700, 500, 25, 35}},
        {"lines after line 7 are ignored", "700 500\r\n25 35\r\nwhatever\r\n", {700, 500, 25, 35}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui = RecordingToolkit();
        ui.width = 900;
        ui.left = 333;
        ui.top = 444;
        settings = TNastavenia();
        WriteFile("nastavenia.kpr", flags + c.lines);

        settings.Create(ui);

        EXPECT_EQ(settings.ColorScheme, 2);
        ExpectFlags(true, false, true, false);
        ExpectGeometry(c.expected);
        EXPECT_EQ(ReadFile("nastavenia.kpr"), flags + c.lines);
    }
}

TEST_F(SettingsTest, ReadsEveryKindOfLineEnd) {
    const struct {
        const char* name;
        const char* end;
    } cases[] = {{"CR LF", "\r\n"}, {"LF", "\n"}, {"CR", "\r"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui = RecordingToolkit();
        settings = TNastavenia();
        const std::string e = c.end;
        WriteFile("nastavenia.kpr", "3" + e + "FALSE" + e + "TRUE" + e + "FALSE" + e + "TRUE" + e +
                                        "640 480" + e + "5 6" + e);

        settings.Create(ui);

        EXPECT_EQ(settings.ColorScheme, 3);
        ExpectFlags(false, true, false, true);
        ExpectGeometry({640, 480, 5, 6});
    }
}

TEST_F(SettingsTest, SchemeChoiceAppliesRepaintsAndWritesAtOnce) {
    const struct {
        void (TNastavenia::*click)(Toolkit&);
        int scheme;
        MenuItem item;
        std::uint8_t r, g, b;
    } cases[] = {
        {&TNastavenia::MenuItem13Click, 1, MenuItem::Scheme1, 255, 255, 255},
        {&TNastavenia::MenuItem14Click, 2, MenuItem::Scheme2, 191, 191, 191},
        {&TNastavenia::MenuItem15Click, 3, MenuItem::Scheme3, 191, 0, 0},
        {&TNastavenia::MenuItem16Click, 4, MenuItem::Scheme4, 120, 90, 35},
    };
    const MenuItem schemeItems[] = {MenuItem::Scheme1, MenuItem::Scheme2, MenuItem::Scheme3,
                                    MenuItem::Scheme4};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scheme);
        ui = RecordingToolkit();
        settings = TNastavenia();
        // Start from another scheme: 2, or 3 when 2 is the one chosen.
        WriteFile("nastavenia.kpr",
                  c.scheme == 2 ? "3\r\nTRUE\r\nFALSE\r\nTRUE\r\nTRUE\r\n600 500\r\n7 8\r\n"
                                : "2\r\nTRUE\r\nFALSE\r\nTRUE\r\nTRUE\r\n600 500\r\n7 8\r\n");
        settings.Create(ui);
        ui.calls.clear();
        ui.left = 70; // moved since the start: the file gets the geometry of the moment

        (settings.*c.click)(ui);

        EXPECT_EQ(settings.ColorScheme, c.scheme);
        EXPECT_EQ(settings.LightR, c.r);
        EXPECT_EQ(settings.LightG, c.g);
        EXPECT_EQ(settings.LightB, c.b);
        for (const MenuItem item : schemeItems) {
            EXPECT_EQ(ui.checks.at(item), item == c.item);
        }
        EXPECT_EQ(ui.calls, (std::vector<std::string>{"tiles", "refresh"}));
        EXPECT_EQ(ReadFile("nastavenia.kpr"),
                  std::to_string(c.scheme) +
                      "\r\nTRUE\r\nFALSE\r\nTRUE\r\nTRUE\r\n600 500\r\n70 8\r\n");
    }
}

TEST_F(SettingsTest, ChoosingTheCurrentSchemeStillMarksRepaintsAndWrites) {
    settings.Create(ui);
    WriteFile("nastavenia.kpr", "stale");
    ui.calls.clear();
    settings.MenuItem13Click(ui);
    EXPECT_EQ(ui.calls, (std::vector<std::string>{"tiles", "refresh"}));
    EXPECT_EQ(ReadFile("nastavenia.kpr"), FirstStartFile);
}

TEST_F(SettingsTest, TogglesFlipTheSettingNotTheMarkAndDoNotWrite) {
    const struct {
        const char* name;
        void (TNastavenia::*click)(Toolkit&);
        bool PlayOptions::*field;
        MenuItem item;
        bool repaints;
    } cases[] = {
        {"textures", &TNastavenia::MenuItem11Click, &PlayOptions::UseTextures, MenuItem::Textures,
         true},
        {"animations", &TNastavenia::MenuItem12Click, &PlayOptions::Animations,
         MenuItem::Animations, false},
        {"marks", &TNastavenia::MenuItem21Click, &PlayOptions::MarkCapturable,
         MenuItem::MarkCapturable, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui = RecordingToolkit();
        settings = TNastavenia();
        settings.Create(ui);
        // A mark out of step with the setting must not steer the toggle.
        ui.checks[c.item] = false;
        ui.refreshes = 0;

        (settings.*c.click)(ui);
        EXPECT_FALSE(settings.*c.field);
        EXPECT_FALSE(ui.checks.at(c.item));
        EXPECT_EQ(ui.refreshes, c.repaints ? 1 : 0);

        (settings.*c.click)(ui);
        EXPECT_TRUE(settings.*c.field);
        EXPECT_TRUE(ui.checks.at(c.item));
        EXPECT_EQ(ReadFile("nastavenia.kpr"), FirstStartFile);
    }
}

TEST_F(SettingsTest, NoMoveItemsSetTheRuleAndBothMarks) {
    settings.Create(ui);
    ui.refreshes = 0;
    settings.MenuItem24Click(ui);
    EXPECT_FALSE(settings.NoMoveIsDraw);
    ExpectChecked({MenuItem::NoMoveWins}, {MenuItem::NoMoveDraw});
    settings.MenuItem24Click(ui);
    EXPECT_FALSE(settings.NoMoveIsDraw);
    settings.MenuItem23Click(ui);
    EXPECT_TRUE(settings.NoMoveIsDraw);
    ExpectChecked({MenuItem::NoMoveDraw}, {MenuItem::NoMoveWins});
    EXPECT_EQ(ui.refreshes, 0);
    EXPECT_EQ(ReadFile("nastavenia.kpr"), FirstStartFile);
}

TEST_F(SettingsTest, SaveAtCloseWritesTheTogglesAndGeometry) {
    settings.Create(ui);
    settings.MenuItem11Click(ui);
    EXPECT_EQ(ReadFile("nastavenia.kpr"), FirstStartFile);
    settings.MenuItem24Click(ui);
    ui.width = 801;
    ui.height = 602;
    ui.left = -3;
    ui.top = 4;

    EXPECT_TRUE(settings.Save(ui));
    EXPECT_EQ(ReadFile("nastavenia.kpr"),
              "1\r\nFALSE\r\nTRUE\r\nTRUE\r\nFALSE\r\n801 602\r\n-3 4\r\n");

    RecordingToolkit nextUi;
    TNastavenia next;
    next.Create(nextUi);
    EXPECT_EQ(next.ColorScheme, settings.ColorScheme);
    EXPECT_EQ(next.UseTextures, false);
    EXPECT_EQ(next.NoMoveIsDraw, false);
    EXPECT_EQ(nextUi.width, 801);
    EXPECT_EQ(nextUi.height, 602);
    EXPECT_EQ(nextUi.left, -3);
    EXPECT_EQ(nextUi.top, 4);
}

TEST_F(SettingsTest, FailedWriteKeepsTheOldFileAndTheSettingsAndDoesNotThrow) {
    settings.Create(ui);
    settings.MenuItem15Click(ui);
    const std::string before = ReadFile("nastavenia.kpr");
    settings.UseTextures = false;
    const TNastavenia inMemory = settings;

    for (const std::size_t failAfter : {std::size_t{0}, std::size_t{4}, before.size() - 1}) {
        SCOPED_TRACE(failAfter);
        ::testing::internal::CaptureStderr(); // the limit holds for this file too
        {
            const testing::FileSizeLimit fullDisk(failAfter);
            EXPECT_FALSE(settings.Save(ui));
        }
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(ReadFile("nastavenia.kpr"), before);
        EXPECT_EQ(settings.UseTextures, inMemory.UseTextures);
        EXPECT_EQ(settings.ColorScheme, inMemory.ColorScheme);
        EXPECT_EQ(FolderEntries(), std::vector<std::string>{"nastavenia.kpr"});
    }
}

TEST_F(SettingsTest, UnwritableFileIsReportedNotThrown) {
    settings.Create(ui);
    const std::string before = ReadFile("nastavenia.kpr");
    std::filesystem::permissions("nastavenia.kpr", std::filesystem::perms::owner_read);
    ::testing::internal::CaptureStderr();
    settings.MenuItem14Click(ui); // the scheme still takes effect
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
    EXPECT_EQ(settings.ColorScheme, 2);
    EXPECT_EQ(ReadFile("nastavenia.kpr"), before);
}

TEST_F(SettingsTest, ASettingsFileThatIsAFifoBehindALinkStaysOne) {
    ASSERT_EQ(::mkfifo("pipe", 0666), 0);
    std::filesystem::create_symlink("pipe", "nastavenia.kpr");
    settings.Create(ui); // unreadable: the defaults, quietly
    ExpectDefaults();

    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(settings.Save(ui));
    const std::string printed = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
    EXPECT_TRUE(std::filesystem::is_fifo(std::filesystem::symlink_status("pipe")));
    EXPECT_TRUE(std::filesystem::is_symlink("nastavenia.kpr"));
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"nastavenia.kpr", "pipe"}));
}

TEST_F(SettingsTest, ADanglingLinkIsWrittenThroughAtTheFirstStart) {
    std::filesystem::create_directory("config");
    std::filesystem::create_symlink("config/pelmo.kpr", "nastavenia.kpr");

    settings.Create(ui);

    EXPECT_TRUE(std::filesystem::is_symlink("nastavenia.kpr"));
    EXPECT_EQ(ReadFile("config/pelmo.kpr"), FirstStartFile);
}

TEST_F(SettingsTest, FirstStartInAFolderThatIsGoneStillStarts) {
    settings.FileName = "gone/nastavenia.kpr";
    ::testing::internal::CaptureStderr();
    settings.Create(ui);
    EXPECT_FALSE(::testing::internal::GetCapturedStderr().empty());
    ExpectDefaults();
    EXPECT_FALSE(std::filesystem::exists("gone"));
}

TEST(SettingsTextTest, FormatThenReadGivesTheSameValues) {
    RecordingToolkit ui;
    ui.width = 777;
    ui.height = 555;
    ui.left = -2147483647 - 1;
    ui.top = 2147483647;
    TNastavenia settings;
    settings.ColorScheme = 4;
    settings.UseTextures = false;
    settings.Animations = true;
    settings.MarkCapturable = false;
    settings.NoMoveIsDraw = true;

    RecordingToolkit readUi;
    TNastavenia read;
    ReadSettings(FormatSettings(settings, ui), read, readUi);
    EXPECT_EQ(read.ColorScheme, 4);
    EXPECT_EQ(read.UseTextures, false);
    EXPECT_EQ(read.Animations, true);
    EXPECT_EQ(read.MarkCapturable, false);
    EXPECT_EQ(read.NoMoveIsDraw, true);
    EXPECT_EQ(readUi.width, 777);
    EXPECT_EQ(readUi.height, 555);
    EXPECT_EQ(readUi.left, -2147483647 - 1);
    EXPECT_EQ(readUi.top, 2147483647);
}

} // namespace
} // namespace pelmo

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "persistence/text_file.h"
#include "temp_folder.h"

namespace pelmo {
namespace {

using testing::TempFolderTest;

struct IntegerCase {
    const char* name;
    std::string text;
    std::vector<int> values;  // read in turn
    bool failsAfter = false;  // one more read, after the values, fails
};

TEST(TextReaderTest, ReadsIntegersByTheBlankSkippingRule) {
    const std::vector<IntegerCase> cases = {
        {"plain", "42", {42}},
        {"blanks and line ends before", " \t\r\n\n\r  -7\r\n", {-7}},
        {"control characters count as blanks", std::string("\x01\x1f\0 9", 5), {9}},
        {"plus sign", "+3", {3}},
        {"leading zeros", "007", {7}},
        {"two on a line", "700 560", {700, 560}},
        {"second on a later line", "700\r\n\r\n560", {700, 560}},
        {"largest", "2147483647", {2147483647}},
        {"smallest", "-2147483648", {-2147483647 - 1}},
        {"end of text reads 0", "", {0, 0}},
        {"only blanks reads 0", "  \r\n\t", {0}},
        {"too large", "2147483648", {}, true},
        {"too small", "-2147483649", {}, true},
        {"many digits", "99999999999999999999999", {}, true},
        {"digits then letters", "12abc", {}, true},
        {"a word", "abc", {}, true},
        {"sign alone", "-", {}, true},
        {"two signs", "--1", {}, true},
        {"decimal point", "1.5", {}, true},
        {"hexadecimal", "0x10", {}, true},
        {"comma joins the run", "1,2", {}, true},
        {"DEL is not a blank",
         "\x7f"
         "1",
         {},
         true},
        {"non-ASCII is not a blank",
         "\xc2\xa0"
         "1",
         {},
         true},
        {"fine, then a word", "5 x", {5}, true},
    };
    for (const IntegerCase& c : cases) {
        SCOPED_TRACE(c.name);
        TextReader reader(c.text);
        for (const int expected : c.values) {
            EXPECT_EQ(reader.ReadInteger(), expected);
        }
        if (c.failsAfter) {
            EXPECT_THROW(reader.ReadInteger(), TextFileError);
        }
    }
}

TEST(TextReaderTest, IntegerLeavesThePositionRightAfterTheNumber) {
    // Without skipping the rest of the line, the next line read is what follows the number
    // on the same line; a Boolean read there meets an empty line and fails.
    TextReader rest("7 rest\r\nTRUE\r\n");
    EXPECT_EQ(rest.ReadInteger(), 7);
    EXPECT_EQ(rest.ReadLine(), " rest");
    EXPECT_TRUE(rest.ReadBoolean());

    TextReader unskipped("7\r\nTRUE\r\n");
    EXPECT_EQ(unskipped.ReadInteger(), 7);
    EXPECT_THROW(unskipped.ReadBoolean(), TextFileError);

    TextReader skipped("7\r\nTRUE\r\n");
    EXPECT_EQ(skipped.ReadInteger(), 7);
    skipped.SkipLine();
    EXPECT_TRUE(skipped.ReadBoolean());
}

TEST(TextReaderTest, SplitsLinesAtEveryKindOfLineEnd) {
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"LF", "a\nb\n", {"a", "b"}},
        {"CR", "a\rb\r", {"a", "b"}},
        {"no end on the last line", "a\r\nb", {"a", "b"}},
        {"LF CR is two line ends", "a\n\rb", {"a", "", "b"}},
        {"CR CR LF is two line ends", "a\r\r\nb", {"a", "", "b"}},
        {"empty lines", "\r\n\n\r", {"", "", ""}},
        {"blanks kept", " a \tb ", {" a \tb "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextReader reader(c.text);
        for (const std::string& line : c.lines) {
            EXPECT_EQ(reader.ReadLine(), line);
        }
        EXPECT_TRUE(reader.AtEnd());
        EXPECT_EQ(reader.ReadLine(), "");
    }
}

TEST(TextReaderTest, ConvertsTextToBoolean) {
    const struct {
        std::string text;
        std::optional<bool> value;  // nothing: fails
    } cases[] = {
        {"TRUE", true},
        {"true", true},
        {"TrUe", true},
        {"FALSE", false},
        {"false", false},
        {"fAlSe", false},
        {"1", true},
        {"2", true},
        {"-1", true},
        {"0", false},
        {"00", false},
        {"-0", false},
        {"+7", true},
        {"", std::nullopt},
        {" TRUE", std::nullopt},
        {"TRUE ", std::nullopt},
        {"TRUE\t", std::nullopt},
        {"1 ", std::nullopt},
        {"yes", std::nullopt},
        {"T", std::nullopt},
        {"TRUEE", std::nullopt},
        {"tru e", std::nullopt},
        {"1.0", std::nullopt},
        {"99999999999", std::nullopt},
        {std::string("TRUE\0", 5), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\"");
        if (c.value) {
            EXPECT_EQ(TextToBoolean(c.text), *c.value);
        } else {
            EXPECT_THROW(TextToBoolean(c.text), TextFileError);
        }
    }
}

TEST(TextReaderTest, BooleanLineMissingAtTheEndFails) {
    TextReader withEnd("TRUE\r\n");
    EXPECT_TRUE(withEnd.ReadBoolean());
    EXPECT_THROW(withEnd.ReadBoolean(), TextFileError);

    TextReader withoutEnd("0");
    EXPECT_FALSE(withoutEnd.ReadBoolean());
    EXPECT_THROW(withoutEnd.ReadBoolean(), TextFileError);
}

TEST(TextWriterTest, WritesPlainDecimalCapitalBooleansAndCrLf) {
    TextWriter writer;
    writer.WriteInteger(-2147483647 - 1);
    writer.WriteChar(' ');
    writer.WriteInteger(0);
    writer.WriteLineEnd();
    writer.WriteBoolean(true);
    writer.WriteLineEnd();
    writer.WriteBoolean(false);
    writer.WriteLineEnd();
    EXPECT_EQ(writer.Text(), "-2147483648 0\r\nTRUE\r\nFALSE\r\n");
}

using ReadWholeFileTest = TempFolderTest;

TEST_F(ReadWholeFileTest, ReadsEveryByte) {
    const std::string content("a\r\n\0b\rc\n\xff", 9);
    WriteFile("f", content);
    EXPECT_EQ(ReadWholeFile("f"), content);
    WriteFile("empty", "");
    EXPECT_EQ(ReadWholeFile("empty"), "");
}

TEST_F(ReadWholeFileTest, RefusesWhatIsNotAReadableRegularFile) {
    std::filesystem::create_directory("folder");
    ASSERT_EQ(::mkfifo("fifo", 0600), 0);  // would block a plain open for reading
    WriteFile("huge", "");
    std::filesystem::resize_file("huge", MaxFileSize + 1);
    for (const char* name : {"missing", "folder", "fifo", "huge"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(ReadWholeFile(name), TextFileError);
    }
}

using AtomicWriteTest = TempFolderTest;

TEST_F(AtomicWriteTest, CreatesAndReplaces) {
    WriteFileAtomically("f", "first");
    EXPECT_EQ(ReadFile("f"), "first");
    WriteFileAtomically("f", "second, longer");
    EXPECT_EQ(ReadFile("f"), "second, longer");
    WriteFileAtomically("f", "");
    EXPECT_EQ(ReadFile("f"), "");
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"f"});
}

TEST_F(AtomicWriteTest, FailureLeavesTheTargetAsItWasAndNoTemporaryFile) {
    const std::string content = "new content that is long enough";
    const struct {
        const char* name;
        WriteFaults faults;
    } cases[] = {
        {"fails before the first byte", {0, false}},
        {"fails in the middle", {5, false}},
        {"fails before the last byte", {content.size() - 1, false}},
        {"rename fails", {std::nullopt, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile("existing", "old");
        EXPECT_THROW(WriteFileAtomically("existing", content, c.faults), TextFileError);
        EXPECT_EQ(ReadFile("existing"), "old");
        EXPECT_THROW(WriteFileAtomically("absent", content, c.faults), TextFileError);
        EXPECT_FALSE(std::filesystem::exists("absent"));
        EXPECT_EQ(FolderEntries(), std::vector<std::string>{"existing"});
    }
}

TEST_F(AtomicWriteTest, RefusesPlacesItMayNotWrite) {
    std::filesystem::create_directories("folder/inside");
    WriteFile("read-only", "old");
    std::filesystem::permissions("read-only", std::filesystem::perms::owner_read |
                                                  std::filesystem::perms::group_read);
    for (const char* name : {"missing/f", "folder", "read-only"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(WriteFileAtomically(name, "x"), TextFileError);
    }
    EXPECT_TRUE(std::filesystem::exists("folder/inside"));
    EXPECT_EQ(ReadFile("read-only"), "old");
    EXPECT_FALSE(std::filesystem::exists("missing"));
}

TEST_F(AtomicWriteTest, RefusesAReadOnlyFolder) {
    if (RunningAsRoot()) {
        GTEST_SKIP() << "permission bits do not stop root; the other refusals cover it";
    }
    std::filesystem::create_directory("locked");
    std::filesystem::permissions("locked", std::filesystem::perms::owner_read |
                                               std::filesystem::perms::owner_exec);
    EXPECT_THROW(WriteFileAtomically("locked/f", "x"), TextFileError);
    EXPECT_FALSE(std::filesystem::exists("locked/f"));
}

TEST_F(AtomicWriteTest, KeepsTheModeOfTheReplacedFileAndWritesThroughALink) {
    WriteFile("f", "old");
    std::filesystem::permissions("f", std::filesystem::perms::owner_read |
                                          std::filesystem::perms::owner_write |
                                          std::filesystem::perms::group_read);
    std::filesystem::create_symlink("f", "link");
    WriteFileAtomically("link", "new");
    EXPECT_TRUE(std::filesystem::is_symlink("link"));
    EXPECT_EQ(ReadFile("f"), "new");
    EXPECT_EQ(std::filesystem::status("f").permissions(), std::filesystem::perms::owner_read |
                                                              std::filesystem::perms::owner_write |
                                                              std::filesystem::perms::group_read);
}

}  // namespace
}  // namespace pelmo

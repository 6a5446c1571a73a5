#include "persistence/text_file.h"
#include "persistence/write_faults.h"
#include "temp_folder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <signal.h>
#include <string>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace pelmo {
namespace {

using testing::TempFolderTest;

struct IntegerCase {
    const char* name;
    std::string text;
    std::vector<int> values; // read in turn
    bool failsAfter = false; // one more read, after the values, fails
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
        std::optional<bool> value; // nothing: fails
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
    ASSERT_EQ(::mkfifo("fifo", 0600), 0); // would block a plain open for reading
    WriteFile("huge", "");
    std::filesystem::resize_file("huge", MaxFileSize + 1);
    for (const char* name : {"missing", "folder", "fifo", "huge"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(ReadWholeFile(name), TextFileError);
    }
}

TEST_F(ReadWholeFileTest, ReadsUpToItsLimitAndTellsALargerFileApart) {
    WriteFile("f", "0123456789");
    EXPECT_EQ(ReadWholeFile("f", 10), "0123456789");
    EXPECT_THROW(ReadWholeFile("f", 9), FileTooLargeError);
    WriteFile("empty", "");
    EXPECT_EQ(ReadWholeFile("empty", 0), "");
}

using WriteWholeFileTest = TempFolderTest;

TEST_F(WriteWholeFileTest, CreatesAndReplaces) {
    WriteWholeFile("f", "first");
    EXPECT_EQ(ReadFile("f"), "first");
    WriteWholeFile("f", "second, longer");
    EXPECT_EQ(ReadFile("f"), "second, longer");
    WriteWholeFile("f", "");
    EXPECT_EQ(ReadFile("f"), "");
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"f"});
}

TEST_F(WriteWholeFileTest, FailureLeavesTheTargetAsItWasAndNoTemporaryFile) {
    const std::string content = "new content that is long enough";
    const struct {
        const char* name;
        internal::WriteFaults faults;
    } cases[] = {
        {"fails before the first byte", {0, false}},
        {"fails in the middle", {5, false}},
        {"fails before the last byte", {content.size() - 1, false}},
        {"rename fails", {std::nullopt, true}},
        {"fails in the middle of a named temporary file", {5, false, true}},
        {"rename of a named temporary file fails", {std::nullopt, true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile("existing", "old");
        EXPECT_THROW(internal::WriteWholeFileWithFaults("existing", content, c.faults),
                     TextFileError);
        EXPECT_EQ(ReadFile("existing"), "old");
        EXPECT_THROW(internal::WriteWholeFileWithFaults("absent", content, c.faults),
                     TextFileError);
        EXPECT_FALSE(std::filesystem::exists("absent"));
        EXPECT_EQ(FolderEntries(), std::vector<std::string>{"existing"});
    }
}

TEST_F(WriteWholeFileTest, RefusesPlacesItMayNotWrite) {
    std::filesystem::create_directories("folder/inside");
    WriteFile("read-only", "old");
    std::filesystem::permissions("read-only", std::filesystem::perms::owner_read |
                                                  std::filesystem::perms::group_read);
    for (const char* name : {"missing/f", "folder", "read-only"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(WriteWholeFile(name, "x"), TextFileError);
    }
    EXPECT_TRUE(std::filesystem::exists("folder/inside"));
    EXPECT_EQ(ReadFile("read-only"), "old");
    EXPECT_FALSE(std::filesystem::exists("missing"));
}

// A folder we may not write: no temporary file can be made, so a file we may write is
// rewritten in place, while a new file cannot be made and a read-only one stays as it is.
TEST_F(WriteWholeFileTest, ReadOnlyFolderRewritesAWritableFileInPlace) {
    std::filesystem::create_directory("locked");
    WriteFile("locked/writable", "old content, longer than the new");
    WriteFile("locked/read-only", "old");
    std::filesystem::permissions("locked/writable", std::filesystem::perms::all &
                                                        ~std::filesystem::perms::owner_exec &
                                                        ~std::filesystem::perms::group_exec &
                                                        ~std::filesystem::perms::others_exec);
    std::filesystem::permissions("locked/read-only", std::filesystem::perms::owner_read |
                                                         std::filesystem::perms::group_read |
                                                         std::filesystem::perms::others_read);
    std::filesystem::permissions(
        "locked", std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                      std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                      std::filesystem::perms::others_exec);
    if (!RunningAsRoot()) {
        std::filesystem::permissions("locked", std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::remove);
    }

    const int result = RunUnprivileged([] {
        const auto fails = [](const char* path, const char* content) {
            try {
                WriteWholeFile(path, content);
                return false;
            } catch (const TextFileError&) {
                return true;
            }
        };
        if (fails("locked/writable", "new")) {
            return 1;
        }
        if (!fails("locked/new", "x")) {
            return 2;
        }
        if (!fails("locked/read-only", "x")) {
            return 3;
        }
        return 0;
    });

    ASSERT_LT(result, 100) << "could not run as an ordinary user";
    EXPECT_EQ(result, 0) << "1: in-place write failed, 2: new file made, 3: read-only written";
    EXPECT_EQ(ReadFile("locked/writable"), "new");
    EXPECT_EQ(ReadFile("locked/read-only"), "old");
    EXPECT_FALSE(std::filesystem::exists("locked/new"));
    std::vector<std::string> entries;
    for (const auto& entry : std::filesystem::directory_iterator("locked")) {
        entries.push_back(entry.path().filename().string());
    }
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"read-only", "writable"}));
}

// A rename over a FIFO, a socket or a device would replace it by a plain file, for every
// program that uses it; such targets are refused, directly and through links.
TEST_F(WriteWholeFileTest, RefusesSpecialFilesDirectlyAndThroughLinks) {
    ASSERT_EQ(::mkfifo("fifo", 0666), 0);
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", "socket");
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(listener);
    std::filesystem::create_symlink("fifo", "link-to-fifo");
    std::filesystem::create_symlink("link-to-fifo", "link-to-link");
    std::filesystem::create_symlink((folder_ / "fifo").string(), "absolute-link");
    std::filesystem::create_symlink("socket", "link-to-socket");
    const std::vector<std::string> before = FolderEntries();

    for (const char* name :
         {"fifo", "link-to-fifo", "link-to-link", "absolute-link", "socket", "link-to-socket"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(WriteWholeFile(name, "content"), TextFileError);
        EXPECT_THROW(
            internal::WriteWholeFileWithFaults(name, "content", {std::nullopt, false, true}),
            TextFileError);
    }

    EXPECT_EQ(FolderEntries(), before);
    EXPECT_TRUE(std::filesystem::is_fifo(std::filesystem::symlink_status("fifo")));
    EXPECT_TRUE(std::filesystem::is_socket(std::filesystem::symlink_status("socket")));
    for (const char* link : {"link-to-fifo", "link-to-link", "absolute-link", "link-to-socket"}) {
        EXPECT_TRUE(std::filesystem::is_symlink(link)) << link;
    }
}

TEST_F(WriteWholeFileTest, WritesThroughDanglingLinksWhoseFolderExists) {
    std::filesystem::create_directory("sub");
    std::filesystem::create_symlink("sub/target", "dangling");
    std::filesystem::create_symlink("dangling", "chain");
    std::filesystem::create_symlink("target", "sub/relative-to-its-folder");
    std::filesystem::create_symlink("gone/target", "into-a-missing-folder");
    std::filesystem::create_symlink("loop-a", "loop-b");
    std::filesystem::create_symlink("loop-b", "loop-a");

    WriteWholeFile("chain", "through two links");
    EXPECT_EQ(ReadFile("sub/target"), "through two links");
    WriteWholeFile("sub/relative-to-its-folder", "again");
    EXPECT_EQ(ReadFile("sub/target"), "again");
    EXPECT_THROW(WriteWholeFile("into-a-missing-folder", "x"), TextFileError);
    EXPECT_THROW(WriteWholeFile("loop-a", "x"), TextFileError);

    for (const char* link : {"dangling", "chain", "sub/relative-to-its-folder",
                             "into-a-missing-folder", "loop-a", "loop-b"}) {
        EXPECT_TRUE(std::filesystem::is_symlink(link)) << link;
    }
    EXPECT_FALSE(std::filesystem::exists("gone"));
    EXPECT_EQ(FolderEntries(),
              (std::vector<std::string>{"chain", "dangling", "into-a-missing-folder", "loop-a",
                                        "loop-b", "sub"}));
}

TEST_F(WriteWholeFileTest, RemovesStaleTemporaryFilesOfItsTargetOnly) {
    WriteFile(".f.tmp-0123abcd", "left by a writer that died");
    WriteFile(".f.tmp-89ABCDEF", "left by a writer that died");
    WriteFile(".f.tmp-deadbeef", "a live writer's");
    std::filesystem::create_directory(".f.tmp-00000000");
    const std::vector<std::string> kept = {".f.tmp-0123", ".f.tmp-0123abcde", ".g.tmp-01234567",
                                           "f.tmp-01234567", ".f.tmp-0123abcx"};
    for (const std::string& name : kept) {
        WriteFile(name, "not a temporary file of f");
    }
    const int live = ::open(".f.tmp-deadbeef", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(live, 0);
    ASSERT_EQ(::flock(live, LOCK_EX), 0);

    WriteWholeFile("f", "new");
    ::close(live);

    std::vector<std::string> expected = kept;
    expected.insert(expected.end(), {".f.tmp-00000000", ".f.tmp-deadbeef", "f"});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FolderEntries(), expected);
    EXPECT_EQ(ReadFile("f"), "new");
}

// A temporary file names its writer: one whose writer has ended goes, one whose writer lives
// stays even when it is not locked (its writer may be about to lock it).
TEST_F(WriteWholeFileTest, RemovesTemporaryFilesOfEndedWritersOnly) {
    const pid_t ended = ::fork();
    ASSERT_GE(ended, 0);
    if (ended == 0) {
        ::_exit(0);
    }
    ASSERT_EQ(::waitpid(ended, nullptr, 0), ended);
    char endedName[64];
    char ownName[64];
    std::snprintf(endedName, sizeof endedName, ".f.tmp-%08x0123abcd", static_cast<unsigned>(ended));
    std::snprintf(ownName, sizeof ownName, ".f.tmp-%08x0123abcd",
                  static_cast<unsigned>(::getpid()));
    WriteFile(endedName, "left by a writer that died");
    WriteFile(ownName, "a live writer's, not locked yet");

    WriteWholeFile("f", "new");

    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{ownName, "f"}));
}

// Two writers of one file where only named temporary files can be made: the second runs in
// the moment the first has made its file and not yet locked it, and neither fails the other.
TEST_F(WriteWholeFileTest, TwoWritersOfOneFileBothSucceed) {
    std::optional<std::string> secondFailed;
    internal::WriteHooks hooks;
    hooks.beforeTemporaryLocked = [&] {
        try {
            internal::WriteWholeFileWithFaults("f", "second", {std::nullopt, false, true});
        } catch (const TextFileError& error) {
            secondFailed = error.what();
        }
    };

    EXPECT_NO_THROW(
        internal::WriteWholeFileWithFaults("f", "first", {std::nullopt, false, true}, hooks));

    EXPECT_FALSE(secondFailed) << *secondFailed;
    EXPECT_EQ(ReadFile("f"), "first");
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"f"});
}

// In a folder we may not write, a full disk refuses the rewrite before it touches the file.
TEST_F(WriteWholeFileTest, ReadOnlyFolderOnAFullDiskKeepsTheFileWhole) {
    const std::string old(360, 'o');
    std::filesystem::create_directory("locked");
    WriteFile("locked/game", old);
    std::filesystem::permissions("locked/game", std::filesystem::perms::owner_read |
                                                    std::filesystem::perms::owner_write |
                                                    std::filesystem::perms::others_read |
                                                    std::filesystem::perms::others_write);
    std::filesystem::permissions(
        "locked", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                      std::filesystem::perms::others_read | std::filesystem::perms::others_exec);

    const int result = RunUnprivileged([] {
        const testing::FileSizeLimit fullDisk(1000);
        try {
            WriteWholeFile("locked/game", std::string(5000, 'n'));
            return 1;
        } catch (const TextFileError&) {
            return 0;
        }
    });

    ASSERT_LT(result, 100) << "could not run as an ordinary user";
    EXPECT_EQ(result, 0) << "the write did not fail";
    EXPECT_EQ(ReadFile("locked/game"), old);
}

// Writers killed at random moments of a save loop: the target always holds one whole content,
// and whatever a killed writer left is gone after the next write.
TEST_F(WriteWholeFileTest, KilledWritersLeaveNoTornFileAndNoLitter) {
    const std::string first(300, 'a');
    const std::string second(500, 'b');
    const struct {
        const char* name;
        int signal;
        bool namedTemporaryOnly;
    } cases[] = {
        {"SIGKILL, unnamed temporary file", SIGKILL, false},
        {"SIGTERM, unnamed temporary file", SIGTERM, false},
        {"SIGKILL, named temporary file", SIGKILL, true},
        {"SIGTERM, named temporary file", SIGTERM, true},
    };
    std::mt19937 random(20261215);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile("target", first);
        int killsThatLeftLitter = 0;
        for (int round = 0; round < 60; ++round) {
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                for (bool odd = false;; odd = !odd) {
                    try {
                        internal::WriteWholeFileWithFaults(
                            "target", odd ? second : first,
                            {std::nullopt, false, c.namedTemporaryOnly});
                    } catch (const TextFileError&) {
                        ::_exit(1);
                    }
                }
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200 + random() % 3000));
            ASSERT_EQ(::kill(child, c.signal), 0);
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself";

            const std::string content = ReadFile("target");
            ASSERT_TRUE(content == first || content == second) << content.size() << " bytes";
            killsThatLeftLitter += FolderEntries().size() > 1 ? 1 : 0;
        }
        RecordProperty(std::string("litter after kills, ") + c.name, killsThatLeftLitter);
        std::printf("%s: %d of 60 kills left a temporary file until the next write\n", c.name,
                    killsThatLeftLitter);

        WriteWholeFile("target", second);
        EXPECT_EQ(FolderEntries(), std::vector<std::string>{"target"});
    }
}

TEST_F(WriteWholeFileTest, KeepsTheModeOfTheReplacedFileAndWritesThroughALink) {
    WriteFile("f", "old");
    std::filesystem::permissions("f", std::filesystem::perms::owner_read |
                                          std::filesystem::perms::owner_write |
                                          std::filesystem::perms::group_read);
    std::filesystem::create_symlink("f", "link");
    WriteWholeFile("link", "new");
    EXPECT_TRUE(std::filesystem::is_symlink("link"));
    EXPECT_EQ(ReadFile("f"), "new");
    EXPECT_EQ(std::filesystem::status("f").permissions(), std::filesystem::perms::owner_read |
                                                              std::filesystem::perms::owner_write |
                                                              std::filesystem::perms::group_read);
}

} // namespace
} // namespace pelmo

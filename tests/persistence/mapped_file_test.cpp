// A file read where it lies: the whole of it, cut back to a prefix that stays readable while
// more is appended through another stream, and nothing at all for what is not a regular file.

#include "persistence/mapped_file.h"
#include "temp_folder.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace pelmo::testing {
namespace {

std::string Text(std::span<const std::uint8_t> bytes) {
    return {bytes.begin(), bytes.end()};
}

class MappedFileTest : public TempFolderTest {};

TEST_F(MappedFileTest, MapsTheWholeFileAndCutsItBack) {
    std::ofstream("part", std::ios::binary) << "materials, then a cut one";
    EXPECT_FALSE(MappedFile("part").CutTo(9)) << "not through a read-only mapping";
    MappedFile part("part", MappedFile::Access::ReadWrite);
    EXPECT_EQ(Text(part.Bytes()), "materials, then a cut one");
    ASSERT_TRUE(part.CutTo(9));
    EXPECT_EQ(Text(part.Bytes()), "materials");
    EXPECT_EQ(std::filesystem::file_size("part"), 9u);
    // The build appends after what it kept; the mapped prefix reads as before.
    std::ofstream("part", std::ios::binary | std::ios::app) << " and more";
    EXPECT_EQ(Text(part.Bytes()), "materials");
    EXPECT_TRUE(part.CutTo(100)) << "never longer than it is";
    EXPECT_EQ(Text(part.Bytes()), "materials");
    ASSERT_TRUE(part.CutTo(0));
    EXPECT_TRUE(part.Bytes().empty());
    EXPECT_EQ(std::filesystem::file_size("part"), 0u);
}

TEST_F(MappedFileTest, MapsNothingButARegularFileWithBytes) {
    std::ofstream("empty", std::ios::binary);
    std::filesystem::create_directory("folder");
    const struct {
        const char* path;
        bool opened;
    } cases[] = {{"missing", false}, {"empty", true}, {"folder", false}};
    for (const auto& c : cases) {
        MappedFile file(c.path, MappedFile::Access::ReadWrite);
        EXPECT_TRUE(file.Bytes().empty()) << c.path;
        EXPECT_EQ(file.Opened(), c.opened) << c.path;
    }
    EXPECT_FALSE(MappedFile("missing", MappedFile::Access::ReadWrite).CutTo(0));
    EXPECT_FALSE(std::filesystem::exists("missing"));
    EXPECT_TRUE(std::filesystem::is_directory("folder"));
}

} // namespace
} // namespace pelmo::testing

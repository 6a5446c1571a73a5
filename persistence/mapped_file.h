#pragma once

// A file's bytes read where they lie, mapped into memory rather than copied: for the large
// files the program goes on from (a stopped endgame build leaves some 250 MB), which a copy
// would add to the process's own memory. The mapping is read-only; the file may still be
// appended to through another descriptor, and cut back through this one.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

namespace pelmo {

class MappedFile {
  public:
    // The whole of a regular file, opened for reading and writing; nothing mapped when it is
    // missing, empty, not a regular file or cannot be opened so.
    explicit MappedFile(const std::filesystem::path& path);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    std::span<const std::uint8_t> Bytes() const {
        return {static_cast<const std::uint8_t*>(map_), length_};
    }
    // Cuts the file to its first `length` bytes (no more than it has), and the mapping with
    // it; false, with nothing mapped, when that fails.
    bool CutTo(std::size_t length);

  private:
    bool Map(std::size_t length);
    void Unmap();

    int descriptor_ = -1;
    void* map_ = nullptr;
    std::size_t length_ = 0;
};

} // namespace pelmo

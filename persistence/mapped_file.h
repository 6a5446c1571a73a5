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
    // Whether the file may be cut back through this mapping too.
    enum class Access { ReadOnly, ReadWrite };

    // The whole of a regular file; nothing mapped when it is missing, empty, not a regular
    // file or cannot be opened for `access`.
    explicit MappedFile(const std::filesystem::path& path, Access access = Access::ReadOnly);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // The file was there and opened, even if it holds nothing.
    bool Opened() const { return descriptor_ >= 0; }
    std::span<const std::uint8_t> Bytes() const {
        return {static_cast<const std::uint8_t*>(map_), length_};
    }
    // Cuts the file to its first `length` bytes (no more than it has), and the mapping with
    // it; false, with nothing mapped, when that fails (always, read-only).
    bool CutTo(std::size_t length);

  private:
    bool Map(std::size_t length);
    void Unmap();

    bool writable_ = false;
    int descriptor_ = -1;
    void* map_ = nullptr;
    std::size_t length_ = 0;
};

} // namespace pelmo

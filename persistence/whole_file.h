#pragma once

// Our files are read whole into memory, with a limit on their size, and written by replacing
// the target in one step: the file I/O under every format of ours.

#include "file_error.h"

#include <cstddef>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace pelmo {

// Our files are a few hundred bytes; a chosen file far beyond that is not one of ours, and
// reading it whole could exhaust memory.
inline constexpr std::size_t MaxFileSize = std::size_t{16} * 1024 * 1024;

// The whole content of a regular file. Throws TextFileError when it cannot be opened or
// read or is not a regular file, and FileTooLargeError when it is larger than `limit` bytes
// (checked before reading and again while reading, as the file may grow meanwhile). Never
// blocks on a FIFO.
std::string ReadWholeFile(const std::filesystem::path& path, std::size_t limit = MaxFileSize);

// Writes the content to the file at the path, which must be a regular file or not exist yet;
// a symbolic link is followed to its final target, which is written whether it exists or
// not, as long as its folder does. Throws TextFileError on any failure. Two ways to write:
// - Normally the content goes to a temporary file beside the target that has no name while
//   it is written (or, where the file system cannot make one, a hidden named file that the
//   next write of the same target removes if its writer died), is flushed to disk and then
//   renamed over the target. The target always holds either its old or its new content, and
//   a failed write leaves it untouched.
// - When the folder may not be written but the file may, the file is rewritten in place and
//   flushed, once the room for the new content is reserved: a full disk refuses it before the
//   file is touched, while another failure in the middle can leave it part new, part old.
// Anything but a regular file (a folder, a FIFO, a device, a socket) is refused, and so is
// a file that may not be written (no write permission bit, or not writable for us): the
// rename would otherwise replace what the rights protect.
void WriteWholeFile(const std::filesystem::path& path, std::string_view content);

// An exclusive advisory lock (flock) on a file, held through a descriptor of its own. The
// kernel lets go of it when the descriptor is closed or the process ends, however it ends (a
// kill, a crash); a reboot leaves no lock at all. Another descriptor, even one of the same
// process, does not get the lock while this one holds it.
class FileLock {
  public:
    FileLock() = default;
    explicit FileLock(int descriptor) : descriptor_(descriptor) {}
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();

    bool Held() const { return descriptor_ >= 0; }
    void Release();

  private:
    int descriptor_ = -1;
};

// Locks what the path names (a file, and also a folder or a FIFO, which are locked without
// being read) when nobody holds a lock on it. Nothing when another holds it or the path names
// nothing; an empty lock when it is there but cannot be opened. The lock is on what the path
// names when this returns: an entry replaced in the meantime is tried again.
std::optional<FileLock> TryLockFile(const std::filesystem::path& path);

// Moves what is at `file` (a file that does not read, or a folder or a FIFO in a file's place)
// out of the way, so that nothing writes over it, into `folder` (made when missing) as
// "<stem>.<local date and time>[-n]<extension>". Of those copies only the `keep` newest stay.
// Returns the copy's path; throws TextFileError when it cannot be moved.
std::filesystem::path SetAside(const std::filesystem::path& file,
                               const std::filesystem::path& folder, const std::string& stem,
                               const std::string& extension, std::time_t when, std::size_t keep);

} // namespace pelmo

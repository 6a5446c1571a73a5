#pragma once

// The one way in for tests to make our writes meet the faults a full disk, a lost device or
// an old file system would cause, and the write that keeps its file locked. Not part of the
// product's interface: only whole_file.cpp, resume_pair.cpp and the tests include it.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace pelmo {
class FileLock;
}

namespace pelmo::internal {

struct WriteFaults {
    // The write fails once this many bytes of the content have been written.
    std::optional<std::size_t> failAfterBytes;
    // The final rename fails after the temporary file was written completely.
    bool failRename = false;
    // Behave as on a file system without unnamed temporary files.
    bool namedTemporaryOnly = false;
};

// What the test runs at a chosen moment of the write.
struct WriteHooks {
    // Runs in the moment a named temporary file exists and is not locked yet: where another
    // writer of the same target may look at it.
    std::function<void()> beforeTemporaryLocked;
};

// `lock`, when given, holds the lock on the file written afterwards: on the new file when the
// target was replaced, so that the lock moves along with every write and is never let go of
// (the window's own kept game, resume_pair.h).
void WriteWholeFileWithFaults(const std::filesystem::path& path, std::string_view content,
                              const WriteFaults& faults, const WriteHooks& hooks = {},
                              FileLock* lock = nullptr);

// WriteResumePair (resume_pair.h) meeting the same faults.
std::optional<std::string> WriteResumePairWithFaults(const std::filesystem::path& folder,
                                                     std::string_view savedGame,
                                                     std::string_view record,
                                                     const WriteFaults& faults);

} // namespace pelmo::internal

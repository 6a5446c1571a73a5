#include "whole_file.h"

#include "write_faults.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <random>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace pelmo {

namespace {

std::string Describe(const std::filesystem::path& path, const char* what, int error) {
    return path.string() + ": " + what +
           (error != 0 ? std::string(": ") + std::strerror(error) : "");
}

std::filesystem::path FolderOf(const std::filesystem::path& target) {
    return target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
}

// The file a write to the path lands on: the path itself or, for a symbolic link, the
// link's final target, whether that exists or not.
std::filesystem::path FollowLinks(std::filesystem::path path) {
    // The kernel gives up on chains this long as well.
    for (int depth = 0; depth < 40; ++depth) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            return path;
        }
        std::string link(4096, '\0');
        const ssize_t n = ::readlink(path.c_str(), link.data(), link.size());
        if (n < 0 || static_cast<std::size_t>(n) >= link.size()) {
            throw TextFileError(Describe(path, "cannot follow the link", n < 0 ? errno : 0));
        }
        link.resize(static_cast<std::size_t>(n));
        const std::filesystem::path next(link);
        path = next.is_absolute() ? next : FolderOf(path) / next;
    }
    throw TextFileError(Describe(path, "cannot follow the link", ELOOP));
}

// The hidden name a temporary file of the target has while it is renamed over the target:
// ".NAME.tmp-", the writer's process id in eight hexadecimal digits and eight random ones.
std::string TemporaryPrefix(const std::filesystem::path& target) {
    // Built by appending: GCC 12 misreads "." + string as an overlapping copy (-Wrestrict).
    std::string prefix = ".";
    prefix += target.filename().string();
    prefix += ".tmp-";
    return prefix;
}

constexpr std::size_t kTemporarySuffixLength = 16;
// Earlier versions wrote eight random digits and no process id.
constexpr std::size_t kOldTemporarySuffixLength = 8;

std::filesystem::path DrawTemporaryName(const std::filesystem::path& target) {
    static_assert(kTemporarySuffixLength == 16, "the format below writes sixteen digits");
    std::random_device device;
    std::uniform_int_distribution<std::uint32_t> digits;
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, "%08x%08x", static_cast<unsigned>(::getpid()),
                  static_cast<unsigned>(digits(device)));
    return FolderOf(target) / (TemporaryPrefix(target) + suffix);
}

// The suffix's length when the name is one of the target's temporary files, else 0.
std::size_t TemporarySuffixOf(const std::string& name, const std::string& prefix) {
    const std::size_t length = name.size() - std::min(name.size(), prefix.size());
    if ((length != kTemporarySuffixLength && length != kOldTemporarySuffixLength) ||
        name.rfind(prefix, 0) != 0) {
        return 0;
    }
    for (std::size_t i = prefix.size(); i < name.size(); ++i) {
        if (std::isxdigit(static_cast<unsigned char>(name[i])) == 0) {
            return 0;
        }
    }
    return length;
}

// Whether the process that made a temporary file may still be writing it. Between creating
// the file and locking it a writer holds no lock yet, so the lock alone cannot tell another
// writer's fresh file from a dead one's.
bool WriterMayLive(const std::string& name, std::size_t suffixLength) {
    if (suffixLength != kTemporarySuffixLength) {
        return false; // no process id: only the lock tells
    }
    const std::string digits = name.substr(name.size() - kTemporarySuffixLength, 8);
    const auto writer = static_cast<pid_t>(std::stoul(digits, nullptr, 16));
    return writer == ::getpid() || ::kill(writer, 0) == 0 || errno == EPERM;
}

// A writer holds a lock on its temporary file for as long as the file lives. One whose
// writer has ended and that can be locked was left by a writer that died between naming it
// and renaming it, and goes.
void RemoveStaleTemporaries(const std::filesystem::path& target) {
    const std::string prefix = TemporaryPrefix(target);
    std::error_code error;
    for (auto it = std::filesystem::directory_iterator(FolderOf(target), error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        const std::filesystem::path& candidate = it->path();
        const std::string name = candidate.filename().string();
        const std::size_t suffixLength = TemporarySuffixOf(name, prefix);
        if (suffixLength == 0 || WriterMayLive(name, suffixLength)) {
            continue;
        }
        const int descriptor =
            ::open(candidate.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (descriptor < 0) {
            continue;
        }
        struct stat status {};
        if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) &&
            ::flock(descriptor, LOCK_EX | LOCK_NB) == 0) {
            (void)::unlink(candidate.c_str());
        }
        ::close(descriptor);
    }
}

// The file the content is written to before it takes the target's place: unnamed while it
// is written where the file system allows, so that a writer killed meanwhile leaves nothing.
// It is locked as long as it lives (see RemoveStaleTemporaries). The destructor removes its
// name unless the rename went through.
class TemporaryFile {
  public:
    TemporaryFile(int descriptor, std::filesystem::path name)
        : descriptor_(descriptor), name_(std::move(name)) {}
    TemporaryFile(TemporaryFile&& other) noexcept
        : descriptor_(std::exchange(other.descriptor_, -1)), name_(std::move(other.name_)),
          renamed_(other.renamed_) {
        other.name_.clear();
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    TemporaryFile& operator=(TemporaryFile&&) = delete;
    ~TemporaryFile() {
        // The name goes first, while the lock still tells others the file is in use.
        if (!name_.empty() && !renamed_) {
            ::unlink(name_.c_str());
        }
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
    }

    int Descriptor() const { return descriptor_; }
    const std::filesystem::path& Name() const { return name_; }

    // Links an unnamed file into the target's folder under a fresh hidden name.
    void GiveName(const std::filesystem::path& target) {
        for (int attempt = 0; attempt < 16 && name_.empty(); ++attempt) {
            const std::filesystem::path candidate = DrawTemporaryName(target);
            char self[64];
            std::snprintf(self, sizeof self, "/proc/self/fd/%d", descriptor_);
            int result = ::linkat(AT_FDCWD, self, AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW);
            if (result != 0 && errno == ENOENT) {
                // No /proc: the descriptor itself names the file (this needs a capability
                // an ordinary user may lack).
                result = ::linkat(descriptor_, "", AT_FDCWD, candidate.c_str(), AT_EMPTY_PATH);
            }
            if (result == 0) {
                name_ = candidate;
            } else if (errno != EEXIST) {
                throw TextFileError(Describe(target, "cannot name the new content", errno));
            }
        }
        if (name_.empty()) {
            throw TextFileError(Describe(target, "no free temporary name beside it", 0));
        }
    }

    void MarkRenamed() { renamed_ = true; }

    // The descriptor, now the caller's to close, with the lock it holds.
    int TakeDescriptor() { return std::exchange(descriptor_, -1); }

  private:
    int descriptor_;
    std::filesystem::path name_;
    bool renamed_ = false;
};

bool PermissionDenied(int error) {
    return error == EACCES || error == EPERM;
}

// A temporary file beside the target, or nothing when the folder may not be written.
std::optional<TemporaryFile> CreateTemporaryBeside(const std::filesystem::path& target,
                                                   const internal::WriteFaults& faults,
                                                   const internal::WriteHooks& hooks) {
    if (!faults.namedTemporaryOnly) {
        const int descriptor =
            ::open(FolderOf(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (descriptor >= 0) {
            // Unnamed, nobody else can lock it yet: this cannot fail.
            (void)::flock(descriptor, LOCK_EX);
            return TemporaryFile(descriptor, {});
        }
        if (PermissionDenied(errno)) {
            return std::nullopt;
        }
        // Any other failure may mean a file system without unnamed files: try a named one.
    }
    // O_EXCL makes the name ours alone; a clash with a leftover just draws another name.
    for (int attempt = 0; attempt < 16; ++attempt) {
        const std::filesystem::path candidate = DrawTemporaryName(target);
        const int descriptor =
            ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0) {
            TemporaryFile file(descriptor, candidate);
            if (hooks.beforeTemporaryLocked) {
                hooks.beforeTemporaryLocked();
            }
            (void)::flock(descriptor, LOCK_EX | LOCK_NB);
            return file;
        }
        if (PermissionDenied(errno)) {
            return std::nullopt;
        }
        if (errno != EEXIST) {
            throw TextFileError(Describe(target, "cannot create a file beside it", errno));
        }
    }
    throw TextFileError(Describe(target, "no free temporary name beside it", 0));
}

void WriteAll(int descriptor, const std::filesystem::path& path, std::string_view content,
              const internal::WriteFaults& faults) {
    std::size_t limit = content.size();
    if (faults.failAfterBytes && *faults.failAfterBytes < limit) {
        limit = *faults.failAfterBytes;
    }
    std::size_t written = 0;
    while (written < limit) {
        const ssize_t n = ::write(descriptor, content.data() + written, limit - written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw TextFileError(Describe(path, "cannot write", errno));
        }
        written += static_cast<std::size_t>(n);
    }
    if (limit < content.size()) {
        throw TextFileError(Describe(path, "write failed (simulated)", ENOSPC));
    }
}

void Flush(int descriptor, const std::filesystem::path& path) {
    if (::fsync(descriptor) != 0) {
        throw TextFileError(Describe(path, "cannot flush", errno));
    }
}

// Makes sure the file system has room for `size` bytes of the file before its old content is
// touched, so that a full disk refuses the write instead of cutting the file. Plain
// fallocate, not posix_fallocate: where the file system cannot reserve, the latter writes
// into the file to reserve by hand (and needs to read it); the write then goes ahead
// unreserved, as before.
void Reserve(int descriptor, const std::filesystem::path& path, std::size_t size, off_t oldSize) {
    if (size == 0 || ::fallocate(descriptor, 0, 0, static_cast<off_t>(size)) == 0) {
        return;
    }
    const int error = errno;
    if (error == EOPNOTSUPP || error == ENOSYS) {
        return;
    }
    // A reservation that failed half-way may have grown the file: give it its size back.
    if (static_cast<off_t>(size) > oldSize) {
        [[maybe_unused]] const int ignored = ::ftruncate(descriptor, oldSize);
    }
    throw TextFileError(Describe(path, "no room for the new content", error));
}

// The fallback for a writable file in a folder we may not write: no temporary file, so no
// atomicity, but the save the player asked for happens. The room is reserved first, and the
// new content is written over the old before the rest is cut off, so a full disk leaves
// the file as it was.
void WriteInPlace(const std::filesystem::path& target, std::string_view content,
                  const internal::WriteFaults& faults) {
    // O_NONBLOCK and O_NOFOLLOW: should the file have been swapped for a FIFO or a link since
    // it was examined, the open neither hangs nor goes elsewhere, and the check below refuses.
    const int descriptor = ::open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        throw TextFileError(Describe(target, "cannot open", errno));
    }
    struct Closer {
        int descriptor;
        ~Closer() {
            if (descriptor >= 0) {
                ::close(descriptor);
            }
        }
    } closer{descriptor};
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        throw TextFileError(Describe(target, "not a regular file", 0));
    }
    Reserve(descriptor, target, content.size(), status.st_size);
    WriteAll(descriptor, target, content, faults);
    if (::ftruncate(descriptor, static_cast<off_t>(content.size())) != 0) {
        throw TextFileError(Describe(target, "cannot cut to its new length", errno));
    }
    Flush(descriptor, target);
    closer.descriptor = -1;
    if (::close(descriptor) != 0) {
        throw TextFileError(Describe(target, "cannot close", errno));
    }
}

void FlushFolder(const std::filesystem::path& target) {
    const int descriptor = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        (void)::fsync(descriptor);
        ::close(descriptor);
    }
}

// The mode of the file a save is about to replace, or nothing when there is none yet.
// Throws when the target is there but is not a file a save may replace.
std::optional<mode_t> ReplaceableMode(const std::filesystem::path& target) {
    struct stat existing {};
    if (::lstat(target.c_str(), &existing) != 0) {
        if (errno != ENOENT) {
            throw TextFileError(Describe(target, "cannot examine", errno));
        }
        return std::nullopt;
    }
    if (S_ISDIR(existing.st_mode)) {
        throw TextFileError(Describe(target, "is a folder", EISDIR));
    }
    // The rename would put a plain file in the place of a FIFO or a device.
    if (!S_ISREG(existing.st_mode)) {
        throw TextFileError(Describe(target, "not a regular file", 0));
    }
    // The rename needs only the folder's permission; a file the user has made read-only
    // must stay as it is all the same. The bits are checked too because access() lets
    // root write anything.
    if ((existing.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0) {
        throw TextFileError(Describe(target, "is read-only", EACCES));
    }
    return existing.st_mode;
}

} // namespace

std::string ReadWholeFile(const std::filesystem::path& path, std::size_t limit) {
    // O_NONBLOCK so that a FIFO chosen in the open dialog cannot hang the game; it is
    // refused below like every other file that is not a regular one.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) {
        throw TextFileError(Describe(path, "cannot open", errno));
    }
    struct Closer {
        int descriptor;
        ~Closer() { ::close(descriptor); }
    } closer{descriptor};

    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        throw TextFileError(Describe(path, "cannot examine", errno));
    }
    if (!S_ISREG(status.st_mode)) {
        throw TextFileError(Describe(path, "not a regular file", 0));
    }
    if (static_cast<std::uintmax_t>(status.st_size) > limit) {
        throw FileTooLargeError(Describe(path, "too large", 0));
    }

    std::string content;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(descriptor, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw TextFileError(Describe(path, "cannot read", errno));
        }
        if (n == 0) {
            break;
        }
        content.append(buffer, static_cast<std::size_t>(n));
        // The file may grow while it is read.
        if (content.size() > limit) {
            throw FileTooLargeError(Describe(path, "too large", 0));
        }
    }
    return content;
}

void WriteWholeFile(const std::filesystem::path& path, std::string_view content) {
    internal::WriteWholeFileWithFaults(path, content, {});
}

void internal::WriteWholeFileWithFaults(const std::filesystem::path& path, std::string_view content,
                                        const WriteFaults& faults, const WriteHooks& hooks,
                                        FileLock* lock) {
    // A link is written through, as an ordinary rewrite would, instead of being replaced by
    // a plain file.
    const std::filesystem::path target = FollowLinks(path);
    const std::optional<mode_t> existingMode = ReplaceableMode(target);
    const bool exists = existingMode.has_value();

    RemoveStaleTemporaries(target);
    std::optional<TemporaryFile> file = CreateTemporaryBeside(target, faults, hooks);
    if (!file) {
        if (!exists) {
            throw TextFileError(Describe(target, "cannot create a file in its folder", EACCES));
        }
        WriteInPlace(target, content, faults);
        // The same file as before: a lock held on it still holds.
        if (lock != nullptr && !lock->Held()) {
            *lock = TryLockFile(target).value_or(FileLock());
        }
        return;
    }
    if (exists) {
        // Keep the mode of the file being replaced; failing to do so is not worth a lost save.
        (void)::fchmod(file->Descriptor(), *existingMode & 07777);
    }
    WriteAll(file->Descriptor(), target, content, faults);
    Flush(file->Descriptor(), target);
    if (file->Name().empty()) {
        file->GiveName(target);
    }
    if (faults.failRename) {
        throw TextFileError(Describe(target, "rename failed (simulated)", EIO));
    }
    if (::rename(file->Name().c_str(), target.c_str()) != 0) {
        throw TextFileError(Describe(target, "cannot replace", errno));
    }
    file->MarkRenamed();
    if (lock != nullptr) {
        // The new file was locked before it took the target's name, so that the target is
        // never without its writer's lock; the lock on the old one goes with it. A named
        // temporary file whose lock another writer's clean-up held for a moment is locked now.
        const int descriptor = file->TakeDescriptor();
        (void)::flock(descriptor, LOCK_EX | LOCK_NB);
        *lock = FileLock(descriptor);
    }
    // Make the rename itself durable; the content is already safe, so a failure here is
    // not reported.
    FlushFolder(target);
}

FileLock::FileLock(FileLock&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        Release();
        descriptor_ = std::exchange(other.descriptor_, -1);
    }
    return *this;
}

FileLock::~FileLock() {
    Release();
}

void FileLock::Release() {
    if (descriptor_ >= 0) {
        ::close(std::exchange(descriptor_, -1));
    }
}

std::optional<FileLock> TryLockFile(const std::filesystem::path& path) {
    // A writer replaces its file by renaming a locked one over it: the entry opened may have
    // been replaced before it was locked, and its lock then says nothing of the file there now.
    for (int attempt = 0; attempt < 16; ++attempt) {
        // O_NONBLOCK: a FIFO opens without a writer; O_NOFOLLOW: a link is not the file.
        const int descriptor = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (descriptor < 0) {
            if (errno == ENOENT) {
                return std::nullopt;
            }
            return FileLock();
        }
        FileLock lock(descriptor);
        if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
            return std::nullopt;
        }
        struct stat opened {};
        struct stat now {};
        if (::fstat(descriptor, &opened) != 0) {
            return FileLock();
        }
        if (::lstat(path.c_str(), &now) != 0) {
            return std::nullopt; // gone meanwhile
        }
        if (opened.st_dev == now.st_dev && opened.st_ino == now.st_ino) {
            return lock;
        }
    }
    return std::nullopt;
}

namespace {

// "2027-01-04_204500": sorts as the times do.
std::string TimeStamp(std::time_t when) {
    std::tm local{};
    ::localtime_r(&when, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d_%H%M%S", &local);
    return text;
}

} // namespace

std::filesystem::path SetAside(const std::filesystem::path& file,
                               const std::filesystem::path& folder, const std::string& stem,
                               const std::string& extension, std::time_t when, std::size_t keep) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        throw TextFileError(Describe(folder, "cannot create", error.value()));
    }
    const std::string base = stem + "." + TimeStamp(when);
    std::filesystem::path copy;
    for (int n = 1; copy.empty(); ++n) {
        const std::filesystem::path candidate =
            folder / (base + (n == 1 ? std::string() : "-" + std::to_string(n)) + extension);
        struct stat status {};
        if (::lstat(candidate.c_str(), &status) != 0 && errno == ENOENT) {
            copy = candidate;
        } else if (n == 100) {
            throw TextFileError(Describe(folder, "no free name for a copy", 0));
        }
    }
    // A rename, not a copy: a folder or a FIFO moves as it is, and a file of any size at once.
    // renameat2's RENAME_NOREPLACE is not used: not every file system has it, and the name
    // was found free just now in a folder of our own.
    if (::rename(file.c_str(), copy.c_str()) != 0) {
        throw TextFileError(Describe(file, "cannot be set aside", errno));
    }
    // The oldest copies beyond `keep` go; the names sort by their times.
    std::vector<std::filesystem::path> copies;
    for (auto it = std::filesystem::directory_iterator(folder, error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.size() > stem.size() + extension.size() && name.rfind(stem + ".", 0) == 0 &&
            name.ends_with(extension)) {
            copies.push_back(it->path());
        }
    }
    std::sort(copies.begin(), copies.end());
    for (std::size_t i = 0; i + keep < copies.size(); ++i) {
        std::filesystem::remove_all(copies[i], error);
    }
    return copy;
}

} // namespace pelmo

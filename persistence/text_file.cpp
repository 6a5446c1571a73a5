#include "text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>

namespace pelmo {

namespace {

bool IsBlank(char c) {
    return static_cast<unsigned char>(c) <= 32;
}

std::string Describe(const std::filesystem::path& path, const char* what, int error) {
    return path.string() + ": " + what +
           (error != 0 ? std::string(": ") + std::strerror(error) : "");
}

// Closes the descriptor and removes the temporary file unless the write went through.
class TemporaryFile {
  public:
    TemporaryFile(int descriptor, std::filesystem::path path)
        : descriptor_(descriptor), path_(std::move(path)) {}
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
        if (!committed_) {
            ::unlink(path_.c_str());
        }
    }

    int Descriptor() const { return descriptor_; }
    const std::filesystem::path& Path() const { return path_; }

    // close() reports write-back errors of some file systems, so it is checked.
    void Close() {
        const int descriptor = descriptor_;
        descriptor_ = -1;
        if (::close(descriptor) != 0) {
            throw TextFileError(Describe(path_, "cannot close", errno));
        }
    }
    void Commit() { committed_ = true; }

  private:
    int descriptor_;
    std::filesystem::path path_;
    bool committed_ = false;
};

TemporaryFile CreateTemporaryBeside(const std::filesystem::path& target) {
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    std::random_device device;
    std::uniform_int_distribution<std::uint32_t> digits;
    // O_EXCL makes the name ours alone; a clash with a leftover of another run just draws
    // another name.
    for (int attempt = 0; attempt < 16; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(digits(device)));
        std::string name = ".";
        name += target.filename().string();
        name += ".tmp-";
        name += suffix;
        const std::filesystem::path candidate = folder / name;
        const int descriptor =
            ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0) {
            return TemporaryFile(descriptor, candidate);
        }
        if (errno != EEXIST) {
            throw TextFileError(Describe(target, "cannot create a file beside it", errno));
        }
    }
    throw TextFileError(Describe(target, "no free temporary name beside it", 0));
}

void WriteAll(const TemporaryFile& file, std::string_view content, const WriteFaults& faults) {
    std::size_t limit = content.size();
    if (faults.failAfterBytes && *faults.failAfterBytes < limit) {
        limit = *faults.failAfterBytes;
    }
    std::size_t written = 0;
    while (written < limit) {
        const ssize_t n = ::write(file.Descriptor(), content.data() + written, limit - written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw TextFileError(Describe(file.Path(), "cannot write", errno));
        }
        written += static_cast<std::size_t>(n);
    }
    if (limit < content.size()) {
        throw TextFileError(Describe(file.Path(), "write failed (simulated)", ENOSPC));
    }
}

}  // namespace

int TextReader::ReadInteger() {
    while (position_ < text_.size() && IsBlank(text_[position_])) {
        ++position_;
    }
    if (AtEnd()) {
        return 0;
    }
    const std::size_t start = position_;
    while (position_ < text_.size() && !IsBlank(text_[position_])) {
        ++position_;
    }
    const std::string_view token = text_.substr(start, position_ - start);
    const std::optional<int> value = ParseInteger(token);
    if (!value) {
        throw TextFileError("not an integer: \"" + std::string(token.substr(0, 40)) + "\"");
    }
    return *value;
}

std::string TextReader::ReadLine() {
    const std::size_t start = position_;
    while (position_ < text_.size() && text_[position_] != '\r' && text_[position_] != '\n') {
        ++position_;
    }
    std::string line(text_.substr(start, position_ - start));
    if (position_ < text_.size() && text_[position_] == '\r') {
        ++position_;
        if (position_ < text_.size() && text_[position_] == '\n') {
            ++position_;
        }
    } else if (position_ < text_.size() && text_[position_] == '\n') {
        ++position_;
    }
    return line;
}

bool TextReader::ReadBoolean() {
    if (AtEnd()) {
        throw TextFileError("a line is missing at the end of the file");
    }
    return TextToBoolean(ReadLine());
}

std::optional<int> ParseInteger(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    // The magnitude may reach 2^31 for the most negative value.
    const std::int64_t limit = negative ? std::int64_t{1} << 31 : (std::int64_t{1} << 31) - 1;
    std::int64_t magnitude = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > limit) {
            return std::nullopt;
        }
    }
    return static_cast<int>(negative ? -magnitude : magnitude);
}

bool TextToBoolean(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    if (upper == "TRUE") {
        return true;
    }
    if (upper == "FALSE") {
        return false;
    }
    if (const std::optional<int> number = ParseInteger(text)) {
        return *number != 0;
    }
    throw TextFileError("not a Boolean: \"" + std::string(text.substr(0, 40)) + "\"");
}

void TextWriter::WriteInteger(int value) {
    text_ += std::to_string(value);
}

void TextWriter::WriteBoolean(bool value) {
    text_ += value ? "TRUE" : "FALSE";
}

void TextWriter::WriteChar(char value) {
    text_ += value;
}

void TextWriter::WriteLineEnd() {
    text_ += "\r\n";
}

std::string ReadWholeFile(const std::filesystem::path& path) {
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
    if (static_cast<std::uintmax_t>(status.st_size) > MaxFileSize) {
        throw TextFileError(Describe(path, "too large", 0));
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
        if (content.size() > MaxFileSize) {
            throw TextFileError(Describe(path, "too large", 0));
        }
    }
    return content;
}

void WriteFileAtomically(const std::filesystem::path& path, std::string_view content,
                         const WriteFaults& faults) {
    std::filesystem::path target = path;
    // A link is written through, as an ordinary rewrite would, instead of being replaced by
    // a plain file.
    std::error_code error;
    if (std::filesystem::is_symlink(target, error)) {
        std::filesystem::path resolved = std::filesystem::weakly_canonical(target, error);
        if (!error) {
            target = std::move(resolved);
        }
    }

    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists) {
        if (S_ISDIR(existing.st_mode)) {
            throw TextFileError(Describe(target, "is a folder", EISDIR));
        }
        // The rename needs only the folder's permission; a file the user has made read-only
        // must stay as it is all the same. The bits are checked too because access() lets
        // root write anything.
        if ((existing.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0) {
            throw TextFileError(Describe(target, "is read-only", EACCES));
        }
    }

    TemporaryFile file = CreateTemporaryBeside(target);
    if (exists) {
        // Keep the mode of the file being replaced; failing to do so is not worth a lost save.
        (void)::fchmod(file.Descriptor(), existing.st_mode & 07777);
    }
    WriteAll(file, content, faults);
    if (::fsync(file.Descriptor()) != 0) {
        throw TextFileError(Describe(file.Path(), "cannot flush", errno));
    }
    file.Close();
    if (faults.failRename) {
        throw TextFileError(Describe(target, "rename failed (simulated)", EIO));
    }
    if (::rename(file.Path().c_str(), target.c_str()) != 0) {
        throw TextFileError(Describe(target, "cannot replace", errno));
    }
    file.Commit();

    // Make the rename itself durable; the content is already safe, so a failure here is
    // not reported.
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    const int folderDescriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderDescriptor >= 0) {
        (void)::fsync(folderDescriptor);
        ::close(folderDescriptor);
    }
}

}  // namespace pelmo

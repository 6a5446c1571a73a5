#include "mapped_file.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace pelmo {

MappedFile::MappedFile(const std::filesystem::path& path, Access access)
    : writable_(access == Access::ReadWrite) {
    descriptor_ = ::open(path.c_str(), (writable_ ? O_RDWR : O_RDONLY) | O_CLOEXEC);
    struct stat status {};
    if (descriptor_ >= 0 && (::fstat(descriptor_, &status) != 0 || !S_ISREG(status.st_mode))) {
        ::close(std::exchange(descriptor_, -1));
    }
    if (descriptor_ >= 0 && status.st_size > 0) {
        Map(static_cast<std::size_t>(status.st_size));
    }
}

MappedFile::~MappedFile() {
    Unmap();
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
}

bool MappedFile::CutTo(std::size_t length) {
    length = std::min(length, length_);
    Unmap();
    if (!writable_ || descriptor_ < 0 ||
        ::ftruncate(descriptor_, static_cast<off_t>(length)) != 0) {
        return false;
    }
    return length == 0 || Map(length);
}

bool MappedFile::Map(std::size_t length) {
    void* map = ::mmap(nullptr, length, PROT_READ, MAP_SHARED, descriptor_, 0);
    if (map == MAP_FAILED) {
        return false;
    }
    map_ = map;
    length_ = length;
    return true;
}

void MappedFile::Unmap() {
    if (map_ != nullptr) {
        ::munmap(map_, length_);
        map_ = nullptr;
        length_ = 0;
    }
}

} // namespace pelmo

#include "engine/io/mapped_file.h"

#include <sys/mman.h>
#include <unistd.h>

#include <utility>

namespace Engine {

MappedFile::MappedFile(MappedFile&& other) noexcept
    : base(std::exchange(other.base, nullptr)),
      size(std::exchange(other.size, 0)),
      released(std::exchange(other.released, 0)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  if (this != &other) {
    Unmap();
    base = std::exchange(other.base, nullptr);
    size = std::exchange(other.size, 0);
    released = std::exchange(other.released, 0);
  }
  return *this;
}

MappedFile::~MappedFile() { Unmap(); }

void MappedFile::Unmap() noexcept {
  if (base != nullptr) ::munmap(base, size);
  base = nullptr;
  size = 0;
  released = 0;
}

void MappedFile::Release(std::size_t offset) {
  static const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  const std::size_t end = (offset < size ? offset : size) / page * page;
  if (base == nullptr || end <= released) return;
  // A private mapping of a file: the pages are dropped from this process only, and read again
  // they are the file's bytes once more.
  ::madvise(static_cast<char*>(base) + released, end - released, MADV_DONTNEED);
  released = end;
}

}  // namespace Engine

#pragma once

#include <cstddef>
#include <string_view>

namespace Engine {

// A file's bytes mapped read-only, for one pass over a large file: its pages come from the
// system's cache of the file as they are first read, and those the reader is done with leave
// memory again (Release) instead of the whole text staying resident beside what is built from
// it. Read again, a released page comes back from the file as it was. The file must not shrink
// while it is mapped (a read past its new end would fault): the files mapped are replaced by
// rename, never rewritten in place.
class MappedFile {
 public:
  MappedFile() = default;
  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&& other) noexcept;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  ~MappedFile();

  // Empty for an empty file.
  std::string_view Text() const { return {static_cast<const char*>(base), size}; }
  // Lets the whole pages before `offset` leave memory.
  void Release(std::size_t offset);

 private:
  friend class FileSystem;
  void Unmap() noexcept;

  void* base = nullptr;
  std::size_t size = 0;
  std::size_t released = 0;  // a whole number of pages
};

}  // namespace Engine

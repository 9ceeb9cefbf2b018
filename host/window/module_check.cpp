#include "host/window/module_check.h"

#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace host {

namespace {

// A module is a few megabytes: anything much larger is no module of ours.
constexpr off_t kLargestModule = 256 * 1024 * 1024;

bool within(uint64_t offset, uint64_t size, uint64_t file_size) {
  return offset <= file_size && size <= file_size - offset;
}

}  // namespace

std::string window_module_fault(const std::string& path, const std::string& identity) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::strerror(errno);
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kLargestModule) {
    close(fd);
    return "not a module file";
  }
  std::string bytes(static_cast<size_t>(st.st_size), '\0');
  size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  close(fd);
  if (got != bytes.size()) return "it could not be read whole";
  const uint64_t size = bytes.size();
  // The ELF header, then the tables and segments it places: all inside the file.
  ElfW(Ehdr) header;
  if (size < sizeof header) return "it is cut short";
  std::memcpy(&header, bytes.data(), sizeof header);
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) return "it is not an ELF file";
  if (header.e_ident[EI_CLASS] != (sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32) ||
      header.e_type != ET_DYN || header.e_phentsize != sizeof(ElfW(Phdr))) {
    return "it is not a shared object of this machine";
  }
  if (!within(header.e_phoff, uint64_t{header.e_phnum} * sizeof(ElfW(Phdr)), size) ||
      (header.e_shoff != 0 &&
       !within(header.e_shoff, uint64_t{header.e_shnum} * header.e_shentsize, size))) {
    return "it is cut short";
  }
  for (uint16_t i = 0; i < header.e_phnum; ++i) {
    ElfW(Phdr) segment;
    std::memcpy(&segment, bytes.data() + header.e_phoff + i * sizeof segment, sizeof segment);
    if (segment.p_type == PT_LOAD && !within(segment.p_offset, segment.p_filesz, size)) {
      return "it is cut short";
    }
  }
  // The identity it was built with, found in its bytes (before any of its code runs).
  const std::string wanted = identity + '\0';
  if (bytes.find(wanted) == std::string::npos) return "it was made by another build of drel";
  return {};
}

}  // namespace host

/*
 * Keeps the table that maps a program's MS-DOS file handles to host file descriptors or to
 * devices. Opening and creating look for a free entry first and fill it only once the host call
 * has succeeded, so a failed request leaves the table as it was. Reading, writing and truncating
 * work on host files only, so the caller has to deal with devices before it comes here. Results
 * are MS-DOS error codes, and the host's own errno for a failed open or create is kept beside
 * them.
 */
#include "machine/dos_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

namespace machine {

namespace {

// MS-DOS's answers for what the host reports.
DosError dos_error(int host_errno) {
  // Whatever has no case of its own becomes access denied, for example EISDIR, which open and
  // create pass in for a directory.
  switch (host_errno) {
    case ENOENT:
      return kFileNotFound;
    case ENOTDIR:
      return kPathNotFound;
    case EMFILE:
    case ENFILE:
      return kTooManyOpenFiles;
    default:
      return kAccessDenied;
  }
}

}  // namespace

FileTable::~FileTable() {
  close_all();
}

void FileTable::close_all() {
  for (Entry& e : entries_) {
    if (e.kind == Kind::file && e.fd >= 0) ::close(e.fd);
    e = Entry{};
  }
}

// Handles 0-2 are the console and 3-4 the null device, so the first file opened afterwards gets
// handle 5.
void FileTable::reset() {
  close_all();
  for (int i = 0; i < 3; ++i) entries_[i] = {Kind::console, -1, true, true};
  entries_[3] = {Kind::null_device, -1, true, true};
  entries_[4] = {Kind::null_device, -1, true, true};
}

// Finds the lowest free handle but does not reserve it; the caller claims it by filling the entry.
DosError FileTable::take_free(uint16_t& handle) const {
  for (int i = 0; i < kHandles; ++i) {
    if (entries_[i].kind == Kind::free) {
      handle = static_cast<uint16_t>(i);
      return kNoError;
    }
  }
  return kTooManyOpenFiles;
}

const FileTable::Entry* FileTable::file(uint16_t handle) const {
  if (handle >= kHandles || entries_[handle].kind != Kind::file) return nullptr;
  return &entries_[handle];
}

FileTable::Kind FileTable::kind(uint16_t handle) const {
  return handle < kHandles ? entries_[handle].kind : Kind::free;
}

DosError FileTable::open(const std::filesystem::path& host, uint8_t access, uint16_t& handle) {
  last_errno_ = 0;
  if (access > 2) return kInvalidAccessCode;
  if (DosError error = take_free(handle)) return error;
  struct stat st {};
  if (::stat(host.c_str(), &st) != 0) return failed(errno);
  // Only regular files get through. A directory leaves EISDIR in last_errno_, other kinds leave it
  // 0.
  if (!S_ISREG(st.st_mode)) return S_ISDIR(st.st_mode) ? failed(EISDIR) : kAccessDenied;
  // Indexed by access, which the check above keeps within 0-2: 0 reads, 1 writes, 2 does both.
  static constexpr int kFlags[] = {O_RDONLY, O_WRONLY, O_RDWR};
  int fd = ::open(host.c_str(), kFlags[access] | O_CLOEXEC);
  if (fd < 0) return failed(errno);
  entries_[handle] = {Kind::file, fd, access != 1, access != 0};
  return kNoError;
}

DosError FileTable::open_device(Kind kind, uint16_t& handle) {
  if (DosError error = take_free(handle)) return error;
  entries_[handle] = {kind, -1, true, true};
  return kNoError;
}

DosError FileTable::create(const std::filesystem::path& host, uint16_t& handle) {
  last_errno_ = 0;
  // This must come before the host open: O_TRUNC would empty an existing file even when no handle
  // is left for it.
  if (DosError error = take_free(handle)) return error;
  struct stat st {};
  // A failing stat is no error here, since the file may not exist yet; the open below reports real
  // trouble.
  if (::stat(host.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    return S_ISDIR(st.st_mode) ? failed(EISDIR) : kAccessDenied;
  }
  int fd = ::open(host.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return failed(errno);
  entries_[handle] = {Kind::file, fd, true, true};
  return kNoError;
}

DosError FileTable::close(uint16_t handle) {
  if (handle >= kHandles || entries_[handle].kind == Kind::free) return kInvalidHandle;
  Entry& e = entries_[handle];
  if (e.kind == Kind::file && e.fd >= 0) ::close(e.fd);
  e = Entry{};
  return kNoError;
}

DosError FileTable::read(uint16_t handle, uint8_t* data, size_t n, size_t& done) {
  done = 0;
  const Entry* e = file(handle);
  if (!e) return kInvalidHandle;
  if (!e->readable) return kAccessDenied;
  // The host may return less than asked, so this goes on until n bytes or the end of the file. An
  // error after 100 of 512 bytes still succeeds, with done = 100.
  while (done < n) {
    ssize_t got = ::read(e->fd, data + done, n - done);
    if (got < 0) {
      if (errno == EINTR) continue;
      return done ? kNoError : kAccessDenied;
    }
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  return kNoError;
}

DosError FileTable::write(uint16_t handle, const uint8_t* data, size_t n, size_t& done) {
  done = 0;
  const Entry* e = file(handle);
  if (!e) return kInvalidHandle;
  if (!e->writable) return kAccessDenied;
  while (done < n) {
    ssize_t put = ::write(e->fd, data + done, n - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      // A full disk is no error on MS-DOS: the count tells.
      return (done || errno == ENOSPC) ? kNoError : kAccessDenied;
    }
    done += static_cast<size_t>(put);
  }
  return kNoError;
}

DosError FileTable::truncate(uint16_t handle) {
  const Entry* e = file(handle);
  if (!e) return kInvalidHandle;
  if (!e->writable) return kAccessDenied;
  // Seeking by 0 only asks for the position. If that lies past the end, ftruncate lengthens the
  // file up to it.
  off_t here = ::lseek(e->fd, 0, SEEK_CUR);
  if (here < 0 || ::ftruncate(e->fd, here) != 0) return kAccessDenied;
  return kNoError;
}

DosError FileTable::seek(uint16_t handle, uint8_t whence, int32_t offset, uint32_t& position) {
  position = 0;
  if (whence > 2) return kInvalidFunction;
  if (handle >= kHandles || entries_[handle].kind == Kind::free) return kInvalidHandle;
  const Entry* e = file(handle);
  if (!e) return kNoError;  // a device
  static constexpr int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
  // From the start the offset is unsigned (CX:DX up to 4 GiB - 1).
  off_t target = whence == 0 ? static_cast<off_t>(static_cast<uint32_t>(offset)) : offset;
  // CX:DX = FFFFh:FFFFh goes to byte 4294967295 with whence 0, but one byte back with whence 1 or
  // 2.
  off_t at = ::lseek(e->fd, target, kWhence[whence]);
  // Before the start of the file, or beyond what DX:AX can tell: seek error.
  if (at < 0 || at > 0xFFFFFFFF) return kSeekError;
  position = static_cast<uint32_t>(at);
  return kNoError;
}

// Gives 0 for devices, free handles and failures too, so 0 alone does not prove a file is at its
// start.
uint32_t FileTable::position(uint16_t handle) const {
  const Entry* e = file(handle);
  if (!e) return 0;
  const off_t at = ::lseek(e->fd, 0, SEEK_CUR);
  return at < 0 || at > 0xFFFFFFFF ? 0 : static_cast<uint32_t>(at);
}

DosError FileTable::failed(int host_errno) {
  last_errno_ = host_errno;
  return dos_error(host_errno);
}

uint8_t FileTable::table_byte(uint16_t handle) const {
  if (handle >= kHandles) return 0xFF;
  switch (entries_[handle].kind) {
    case Kind::free:
      return 0xFF;
    case Kind::console:
      return 1;  // CON
    case Kind::null_device:
      // Handle 4 and null devices opened later all give 2.
      return static_cast<uint8_t>(handle == 3 ? 0 : 2);  // AUX, PRN
    case Kind::file:
      return static_cast<uint8_t>(handle);  // a system file number of its own
  }
  return 0xFF;
}

}  // namespace machine

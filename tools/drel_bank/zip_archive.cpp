/*
 * Builds and reads zip archives in memory with libzip, and hands the two functions out through the
 * ZipModule table that drel_bank_zip_module returns. Making an archive goes through an empty
 * memory source: libzip is opened on it, entries are added, zip_close writes the result into it,
 * and source_bytes copies that out. Reading opens the caller's bytes in place and copies each
 * entry. On failure, the reason is copied from libzip before the object that holds it is released.
 */
#include "tools/drel_bank/zip_archive.h"

#include "tools/drel_bank/zip_module.h"

#include <zip.h>

#include <memory>

namespace drel_bank {

namespace {

struct SourceFree {
  void operator()(zip_source_t* s) const { zip_source_free(s); }
};
using Source = std::unique_ptr<zip_source_t, SourceFree>;

// Returns a copy, because the text belongs to the error object and is gone after zip_error_fini or
// zip_discard.
std::string reason_of(zip_error_t* e) {
  return zip_error_strerror(e);
}

// The bytes of a source that holds a closed archive.
bool source_bytes(zip_source_t* source, std::string& bytes, std::string& error) {
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_source_stat(source, &st) != 0 || (st.valid & ZIP_STAT_SIZE) == 0 ||
      zip_source_open(source) != 0) {
    error = reason_of(zip_source_error(source));
    return false;
  }
  bytes.resize(static_cast<size_t>(st.size));
  zip_int64_t done = 0;
  // A read may give fewer bytes than asked, so it repeats from `done` until the stated size is
  // reached; zero or an error ends it early and the size check below reports failure.
  while (static_cast<zip_uint64_t>(done) < st.size) {
    const zip_int64_t n = zip_source_read(source, bytes.data() + done, st.size - done);
    if (n <= 0) break;
    done += n;
  }
  zip_source_close(source);
  if (static_cast<zip_uint64_t>(done) != st.size) {
    error = reason_of(zip_source_error(source));
    return false;
  }
  return true;
}

bool make_zip_here(const std::vector<ZipEntry>& entries, std::time_t mtime, std::string& archive,
                   std::string& error) {
  zip_error_t ze;
  zip_error_init(&ze);
  Source source(zip_source_buffer_create(nullptr, 0, 0, &ze));
  if (!source) {
    error = reason_of(&ze);
    zip_error_fini(&ze);
    return false;
  }
  // The archive takes a reference of its own and gives it back when closed; ours keeps the bytes.
  zip_source_keep(source.get());
  zip_t* zip = zip_open_from_source(source.get(), ZIP_TRUNCATE, &ze);
  if (!zip) {
    // A failed open takes no reference, so the one added by zip_source_keep is dropped here and
    // `source` drops its own.
    zip_source_free(source.get());
    error = reason_of(&ze);
    zip_error_fini(&ze);
    return false;
  }
  zip_error_fini(&ze);
  bool ok = true;
  for (const ZipEntry& e : entries) {
    // Buffers stay ours (freep 0) and live until zip_close has read them.
    zip_source_t* file = zip_source_buffer(zip, e.bytes.data(), e.bytes.size(), 0);
    // Without ZIP_FL_OVERWRITE a name already in the archive is refused, so duplicate names fail
    // the whole call. On success the archive owns `file`; on failure it is still ours to free.
    const zip_int64_t index = file ? zip_file_add(zip, e.name.c_str(), file, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
      if (file) zip_source_free(file);
      ok = false;
      break;
    }
    const auto i = static_cast<zip_uint64_t>(index);
    if (zip_set_file_compression(zip, i, ZIP_CM_DEFLATE, 9) != 0 ||
        zip_file_set_mtime(zip, i, mtime, 0) != 0) {
      ok = false;
      break;
    }
  }
  if (!ok) {
    error = reason_of(zip_get_error(zip));
    zip_discard(zip);
    return false;
  }
  // Compression and writing happen here, so bad input may show up only now. A failed close leaves
  // the archive open, hence the discard.
  if (zip_close(zip) != 0) {
    error = reason_of(zip_get_error(zip));
    zip_discard(zip);
    return false;
  }
  return source_bytes(source.get(), archive, error);
}

bool read_zip_here(const std::string& archive, std::vector<ZipEntry>& entries, std::string& error) {
  zip_error_t ze;
  zip_error_init(&ze);
  // The source reads straight from `archive` without copying, so that string must stay unchanged
  // until zip_discard.
  zip_source_t* source = zip_source_buffer_create(archive.data(), archive.size(), 0, &ze);
  // ZIP_CHECKCONS makes libzip refuse an archive whose headers disagree with each other.
  zip_t* zip = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &ze) : nullptr;
  if (!zip) {
    if (source) zip_source_free(source);
    error = reason_of(&ze);
    zip_error_fini(&ze);
    return false;
  }
  zip_error_fini(&ze);
  // Cleared only once the archive has opened; a failure further on leaves the entries read so far.
  entries.clear();
  const zip_int64_t count = zip_get_num_entries(zip, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    zip_stat_t st;
    zip_file_t* file = nullptr;
    if (zip_stat_index(zip, index, 0, &st) != 0 || !(file = zip_fopen_index(zip, index, 0))) {
      error = reason_of(zip_get_error(zip));
      zip_discard(zip);
      return false;
    }
    ZipEntry e;
    e.name = st.name;
    e.bytes.resize(static_cast<size_t>(st.size));
    // An empty entry skips the read and counts as 0 bytes, which matches its size.
    const zip_int64_t n = st.size ? zip_fread(file, e.bytes.data(), st.size) : 0;
    zip_fclose(file);
    if (n != static_cast<zip_int64_t>(st.size)) {
      error = "short read of " + e.name;
      zip_discard(zip);
      return false;
    }
    entries.push_back(std::move(e));
  }
  zip_discard(zip);
  return true;
}

}  // namespace

}  // namespace drel_bank

extern "C" const drel_bank::ZipModule* drel_bank_zip_module() {
  static const drel_bank::ZipModule module{drel_bank::kZipModuleVersion, drel_bank::make_zip_here,
                                           drel_bank::read_zip_here};
  return &module;
}

#include "machine/drives.h"

#include <cerrno>
#include <system_error>

#include "base/charset/charset.h"
#include "base/charset/shift_jis_bytes.h"
#include "machine/config.h"

namespace machine {

namespace fs = std::filesystem;

namespace {

char fold(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// A lead byte of a name, as code page 932 reads it: the next byte is the second half of its
// character, whatever it is.
bool sjis_lead(char c) {
  return charset::is_cp932_lead(static_cast<unsigned char>(c));
}

// Equal without regard to the case of ASCII letters; the second byte of a double-byte
// character is compared as it is (it may look like a letter or a backslash). A UTF-8 name has
// no such bytes, so the same rule serves host names.
bool same_name(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (sjis_lead(a[i]) && i + 1 < a.size()) {
      if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
      ++i;
      continue;
    }
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

// The host's (UTF-8) name of a name the program gives in Shift-JIS, or empty when it is not
// valid Shift-JIS or is the same bytes already.
std::string host_name(const std::string& dos_name) {
  std::string utf8;
  if (!charset::sjis_to_utf8_exact(dos_name, utf8) || utf8 == dos_name) return {};
  return utf8;
}

bool is_separator(char c) {
  return c == '\\' || c == '/';
}

bool host_is_directory(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

// symlink_status does not follow a link, so a link whose target is gone still counts as existing
// and its name is not taken for a free one.
bool host_exists(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec)) || fs::exists(p, ec);
}

// The host entry of `folder` that a name the program gives (in Shift-JIS) names: the same bytes
// when they exist (an ASCII name, or a host name that is not UTF-8, stays reachable as it is),
// the name in UTF-8, and otherwise the first entry that matches either without regard to case;
// empty when none does.
std::string find_entry(const fs::path& folder, const std::string& name) {
  if (host_exists(folder / name)) return name;
  const std::string utf8 = host_name(name);
  if (!utf8.empty() && host_exists(folder / utf8)) return utf8;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return {};
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) return {};
    std::string entry = it->path().filename().string();
    if (same_name(entry, name) || (!utf8.empty() && same_name(entry, utf8))) return entry;
  }
  return {};
}

std::vector<std::string> split(const std::string& text) {
  std::vector<std::string> parts;
  std::string part;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (sjis_lead(c) && i + 1 < text.size()) {
      // A double-byte character, whose second byte may be 5Ch: never a separator.
      part += c;
      part += text[++i];
    } else if (is_separator(c)) {
      parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  parts.push_back(part);
  return parts;
}

// The components of a path without its drive, from the root of the drive: after `current` unless
// it begins with a separator, "." and doubled separators left out, ".." taking one away. False
// when it climbs above the root, ends in a separator or is empty ("C:" alone).
bool path_components(const std::string& rest, const std::vector<std::string>& current,
                     std::vector<std::string>& parts) {
  const bool absolute = !rest.empty() && is_separator(rest[0]);
  parts = absolute ? std::vector<std::string>{} : current;
  const std::string text = absolute ? rest.substr(1) : rest;
  if (text.empty()) return absolute;
  const std::vector<std::string> given = split(text);
  for (size_t i = 0; i < given.size(); ++i) {
    const std::string& name = given[i];
    if (name.empty()) {
      // A doubled separator counts as one, as in a host path; a path that ends in a separator
      // names no file.
      if (i + 1 < given.size()) continue;
      return false;
    }
    if (name == ".") continue;
    if (name == "..") {
      if (parts.empty()) return false;
      parts.pop_back();
      continue;
    }
    parts.push_back(name);
  }
  return true;
}

bool has_wildcard(const std::string& name) {
  return name.find_first_of("*?") != std::string::npos;
}

}  // namespace

void Drives::configure(const MachineConfig& config) {
  std::error_code ec;
  a_ = Drive{};
  a_.present = true;
  a_.root =
      fs::absolute(config.program_dir.empty() ? fs::path(".") : fs::path(config.program_dir), ec)
          .lexically_normal();
  if (ec) a_.root = config.program_dir;

  c_ = Drive{};
  c_.present = true;
  c_.root = "/";
  fs::path current =
      config.current_dir.empty() ? fs::current_path(ec) : fs::path(config.current_dir);
  if (ec) current = "/";
  current = fs::absolute(current, ec).lexically_normal();
  if (ec) current = "/";
  // relative_path drops the leading root, so /home/x/ becomes home, x; the empty component after a
  // trailing slash is skipped.
  for (const fs::path& part : current.relative_path()) {
    std::string name = part.string();
    if (!name.empty()) c_.current.push_back(name);
  }
}

char Drives::device(const std::string& dos_path) {
  size_t start = dos_path.find_last_of("\\/:");
  std::string name = dos_path.substr(start == std::string::npos ? 0 : start + 1);
  // Cut at the first dot, so `C:\TMP\con.txt` gives con and answers 'C'.
  name = name.substr(0, name.find('.'));
  if (same_name(name, "CON")) return 'C';
  if (same_name(name, "AUX") || same_name(name, "PRN") || same_name(name, "NUL")) return 'N';
  return 0;
}

const Drives::Drive* Drives::drive(char letter) const {
  switch (fold(letter)) {
    case 'A':
      return &a_;
    case 'C':
      return &c_;
    default:
      return nullptr;
  }
}

Drives::Resolved Drives::resolve(const std::string& dos_path, bool must_exist) const {
  Resolved result;
  if (dos_path.empty() || dos_path.size() > kMaxPath) {
    result.error = kPathNotFound;
    result.host_errno = dos_path.empty() ? ENOENT : ENAMETOOLONG;
    return result;
  }
  std::string rest = dos_path;
  const Drive* d = &c_;
  if (rest.size() >= 2 && rest[1] == ':') {
    d = drive(rest[0]);
    rest = rest.substr(2);
  }
  if (!d || !d->present) {
    result.error = kPathNotFound;
    result.host_errno = ENOENT;
    return result;
  }

  std::vector<std::string> parts;
  if (!path_components(rest, d->current, parts)) {
    result.error = kPathNotFound;
    result.host_errno = ENOENT;
    return result;
  }

  // Walk the folders on the host, matching each name as MS-DOS would. Where a folder is not
  // found, the host path is the part found and the rest as given.
  fs::path host = d->root;
  auto not_found = [&](size_t i, DosError error, int host_errno) {
    result.error = error;
    result.host_errno = host_errno;
    result.host = host;
    for (; i < parts.size(); ++i) {
      const std::string utf8 = host_name(parts[i]);
      result.host /= utf8.empty() ? parts[i] : utf8;
    }
    return result;
  };
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    if (has_wildcard(parts[i])) return not_found(i, kPathNotFound, ENOENT);
    std::string entry = find_entry(host, parts[i]);
    if (entry.empty()) return not_found(i, kPathNotFound, ENOENT);
    if (!host_is_directory(host / entry)) {
      host /= entry;
      return not_found(i + 1, kPathNotFound, ENOTDIR);
    }
    host /= entry;
  }
  if (parts.empty()) {
    // The root itself.
    result.host = host;
    result.exists = true;
    return result;
  }
  const std::string& name = parts.back();
  if (has_wildcard(name)) {
    return not_found(parts.size() - 1, must_exist ? kFileNotFound : kPathNotFound, ENOENT);
  }
  std::string entry = find_entry(host, name);
  if (entry.empty()) {
    if (must_exist) return not_found(parts.size() - 1, kFileNotFound, ENOENT);
    // Created under its UTF-8 name (as it is when it has none).
    const std::string utf8 = host_name(name);
    result.host = host / (utf8.empty() ? name : utf8);
    return result;
  }
  result.host = host / entry;
  result.exists = true;
  return result;
}

bool Drives::current_directory(uint8_t drive_number, std::string& out) const {
  const Drive* d = drive_number == 0 ? &a_ : drive_number == 2 ? &c_ : nullptr;
  if (!d || !d->present) return false;
  out.clear();
  for (size_t i = 0; i < d->current.size(); ++i) {
    if (i) out += '\\';
    // The host's names in the program's Shift-JIS, where they have a form in it.
    std::string sjis;
    const bool converted =
        charset::utf8_to_sjis(d->current[i], sjis) == charset::SjisConversion::converted;
    out += converted ? sjis : d->current[i];
  }
  return true;
}

DosError Drives::change_directory(const std::string& dos_path) {
  // Resolve a file name inside the folder, then take the folder's components back.
  Resolved r = resolve(dos_path, true);
  if (r.error || !host_is_directory(r.host)) return kPathNotFound;
  std::string rest = dos_path;
  Drive* d = &c_;
  if (rest.size() >= 2 && rest[1] == ':') {
    // resolve has already refused other letters, so anything but A here is C.
    d = fold(rest[0]) == 'A' ? &a_ : &c_;
  }
  // Taken from the resolved path, so the stored names have the spelling the lookup settled on,
  // with `..` already worked out. The root relative to itself is `.`, which the loop drops to
  // leave an empty list.
  fs::path relative = r.host.lexically_relative(d->root);
  std::vector<std::string> parts;
  for (const fs::path& part : relative) {
    std::string name = part.string();
    if (!name.empty() && name != ".") parts.push_back(name);
  }
  d->current = parts;
  return kNoError;
}

}  // namespace machine

/*
 * Keeps one uniquely named folder per object and resolves file names against it.
 */
#include "tests/support/temp_folder.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace test_support {

namespace {

std::string as_dos(const std::filesystem::path& path) {
  std::string dos = "C:";
  // An absolute path starts with a slash, so /tmp/a becomes C:\tmp\a.
  for (char c : std::filesystem::absolute(path).string()) dos += c == '/' ? '\\' : c;
  return dos;
}

}  // namespace

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "drel_test_XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern holds the real name only afterwards.
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  path_ = pattern;
}

TempFolder::~TempFolder() {
  // The overload with an error code reports file system errors instead of throwing, which a
  // destructor needs.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::dos_path() const {
  return as_dos(path_);
}

std::string TempFolder::dos_path(const std::string& name) const {
  return as_dos(path_ / name);
}

std::filesystem::path TempFolder::write(const std::string& name, const std::string& bytes) const {
  const std::filesystem::path file = path_ / name;
  // A name such as a/b needs its folder a first; ofstream does not make it.
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return file;
}

std::string TempFolder::read(const std::string& name) const {
  // A file that cannot be opened reads as an empty string.
  std::ifstream in(path_ / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool TempFolder::exists(const std::string& name) const {
  return std::filesystem::exists(path_ / name);
}

}  // namespace test_support

// A fresh host folder for a test's files, removed afterwards; the programs reach it through
// drive C:, which is the host's root.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "drel_crt_XXXXXX").string();
    if (char* made = mkdtemp(pattern.data())) path_ = made;
  }
  ~TempFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::string host_path(const std::string& name) const { return (path_ / name).string(); }
  // The file's name as the program gives it to MS-DOS.
  std::string dos_path(const std::string& name) const { return "C:" + host_path(name); }

  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(host_path(name), std::ios::binary);
    out << bytes;
  }
  std::string read(const std::string& name) const {
    std::ifstream in(host_path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(host_path(name)); }

 private:
  std::filesystem::path path_;
};

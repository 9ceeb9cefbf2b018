// A fresh host folder for a test's files, removed with the object. Programs on the emulated
// machine reach it through drive C:, which is the host's root.
#pragma once

#include <filesystem>
#include <string>

namespace test_support {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string host_path(const std::string& name) const { return (path_ / name).string(); }
  // The folder, or a file in it, as MS-DOS names it: "C:\tmp\drel_XXXXXX\name".
  std::string dos_path() const;
  std::string dos_path(const std::string& name) const;

  // Writes the bytes to a file below the folder (making subfolders); returns its host path.
  std::filesystem::path write(const std::string& name, const std::string& bytes) const;
  std::string read(const std::string& name) const;
  bool exists(const std::string& name) const;

 private:
  std::filesystem::path path_;
};

}  // namespace test_support

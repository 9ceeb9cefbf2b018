// A course package of a bank: the page's site, the bank and its definition files, a description
// the page reads (course.json) and the manifest a learning platform imports, as one zip archive.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "tools/drel_bank/course_manifest.h"
#include "tools/drel_bank/diagnostic.h"
#include "tools/drel_bank/zip_archive.h"

namespace drel_bank {

// A file of the package given by the command line, with the name it takes on drive A:.
struct DriveFile {
  std::string name;  // "Drel.txt", "ZT.def" or "DREL.def"
  std::string bytes;
};

struct CourseRequest {
  Scorm standard = Scorm::v1_2;
  std::string title;      // UTF-8
  std::string bank_name;  // the bank's own file name, shown by the page
  DriveFile bank;
  std::vector<DriveFile> definitions;
  std::vector<ZipEntry> site;  // the page's files, by their names in the site
  std::time_t mtime = 0;
};

// Where the package keeps the files of drive A:, and the page's launch file and parameters.
inline constexpr char course_folder[] = "course/";
inline constexpr char course_launch[] = "index.html";
inline constexpr char course_parameters[] = "?course";

// The site's files below `folder`, in name order; false with the reason when it cannot be read
// or holds no page (index.html and drel.wasm).
bool read_site(const std::string& folder, std::vector<ZipEntry>& files, Text& error);

// The manifest's identifier for a bank: the same for the same bank and title, so that a platform
// recognises a package made again as the same course.
std::string course_identifier(const std::string& bank, const std::string& title);

// The entries of the package in their order: the manifest first, then course.json, the files of
// drive A: and the site.
std::vector<ZipEntry> course_entries(const CourseRequest& request);

// A path written as a URI reference: '/' kept, every byte but unreserved ones as %XX.
std::string uri_path(const std::string& path);

}  // namespace drel_bank

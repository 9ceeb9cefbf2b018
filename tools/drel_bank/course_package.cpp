/*
 * Gathers the files of a course package in memory, as named entries for an archive. read_site
 * loads the page's folder and refuses one that lacks the page or holds names the package writes
 * itself; course_entries then joins these files with the bank, its definition files, course.json
 * and the manifest. The names in the entries and in course.json are plain paths, while the
 * manifest gets them through uri_path. Since course_entries does not look for name clashes, the
 * checks in read_site have to come first.
 */
#include "tools/drel_bank/course_package.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "tools/drel_bank/file_io.h"

namespace drel_bank {

namespace {

std::string json_string(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      out += format("\\u%04x", c);
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// What the page reads in a packaged course: the title, the standard the manifest declares, and
// drive A:'s files with their places in the package.
std::string course_json(const CourseRequest& r) {
  std::string j = "{\n";
  j += "  \"title\": " + json_string(r.title) + ",\n";
  j += std::string("  \"scorm\": \"") + (r.standard == Scorm::v1_2 ? "1.2" : "2004") + "\",\n";
  j += "  \"bankName\": " + json_string(r.bank_name) + ",\n";
  j += "  \"drive\": {\n";
  j += "    " + json_string(r.bank.name) + ": " +
       json_string(std::string(course_folder) + r.bank.name);
  // The bank is written before the loop, and each definition brings the comma before it, so no
  // comma is left over when there are none.
  for (const DriveFile& d : r.definitions) {
    j += ",\n    " + json_string(d.name) + ": " + json_string(std::string(course_folder) + d.name);
  }
  j += "\n  }\n}\n";
  return j;
}

}  // namespace

std::string uri_path(const std::string& path) {
  std::string out;
  for (unsigned char c : path) {
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                            (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
                            c == '~' || c == '/';
    if (unreserved) {
      out += static_cast<char>(c);
    } else {
      // A blank becomes %20. The unsigned byte matters here: a negative char would be widened and
      // print more than two digits.
      out += format("%%%02X", c);
    }
  }
  return out;
}

bool read_site(const std::string& folder, std::vector<ZipEntry>& files, Text& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  files.clear();
  // The error code form does not throw when the folder cannot be opened: ec is set, the loop is
  // passed over and the test behind it reports the reason.
  fs::recursive_directory_iterator it(folder, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    const fs::directory_entry& entry = *it;
    if (!entry.is_regular_file(ec)) continue;
    ZipEntry file;
    // Relative to the folder and with "/" on every platform, as the comparisons below and the
    // archive names expect: "css/page.css".
    file.name = entry.path().lexically_relative(folder).generic_string();
    Text why;
    if (!read_whole_file(entry.path().string(), file.bytes, why)) {
      error = {format("cannot read %s: %s", entry.path().c_str(), why.en.c_str()),
               format("%s が読めません: %s", entry.path().c_str(), why.ja.c_str())};
      return false;
    }
    files.push_back(std::move(file));
  }
  if (ec) {
    error = {format("cannot read the page's folder %s: %s", folder.c_str(), ec.message().c_str()),
             format("ページのフォルダ %s が読めません: %s", folder.c_str(), ec.message().c_str())};
    return false;
  }
  // What the package puts beside the page is the package's own: a site that holds it is no page.
  for (const ZipEntry& f : files) {
    // rfind from position 0 tests whether the name starts with "course/". The two file names are
    // refused only at the top of the site; "sub/course.json" passes.
    if (f.name == "imsmanifest.xml" || f.name == "course.json" ||
        f.name.rfind(course_folder, 0) == 0) {
      error = {format("%s holds %s, which a course package writes itself", folder.c_str(),
                      f.name.c_str()),
               format("%s に %s があります (教材パッケージが自分で書くファイルです)",
                      folder.c_str(), f.name.c_str())};
      return false;
    }
  }
  const auto has = [&](const char* name) {
    return std::any_of(files.begin(), files.end(),
                       [&](const ZipEntry& f) { return f.name == name; });
  };
  if (!has(course_launch) || !has("drel.wasm")) {
    error = {format("%s holds no page (index.html and drel.wasm): give the page's folder with "
                    "--site (the web build makes it)",
                    folder.c_str()),
             format("%s にページ (index.html と drel.wasm) がありません: ページのフォルダを "
                    "--site で指定してください (web のビルドで作られます)",
                    folder.c_str())};
    return false;
  }
  // Directory order is unspecified, so sorting gives the same package order for the same site.
  std::sort(files.begin(), files.end(),
            [](const ZipEntry& a, const ZipEntry& b) { return a.name < b.name; });
  return true;
}

std::string course_identifier(const std::string& bank, const std::string& title) {
  // FNV-1a of the bank and the title: a name for the course, not a protection.
  uint64_t h = 14695981039346656037ull;
  const auto mix = [&h](const std::string& s) {
    // The standard, the bank's name and the definition files are not mixed in: changing them keeps
    // the identifier. Changing this calculation would make known courses look new to a platform.
    for (unsigned char c : s) {
      h ^= c;
      h *= 1099511628211ull;
    }
  };
  mix(bank);
  // Keeps the border between the two texts: without it, "ab" with "c" and "a" with "bc" would give
  // the same value.
  mix(std::string(1, '\0'));
  mix(title);
  // The leading letters make it a valid XML name, which may not start with a digit.
  return format("drel_course_%016llx", static_cast<unsigned long long>(h));
}

std::vector<ZipEntry> course_entries(const CourseRequest& r) {
  std::vector<ZipEntry> drive;
  drive.push_back({std::string(course_folder) + r.bank.name, r.bank.bytes});
  for (const DriveFile& d : r.definitions) {
    drive.push_back({std::string(course_folder) + d.name, d.bytes});
  }
  const ZipEntry description{"course.json", course_json(r)};

  CourseManifest manifest;
  manifest.standard = r.standard;
  manifest.identifier = course_identifier(r.bank.bytes, r.title);
  manifest.title = r.title;
  manifest.launch = course_launch;
  manifest.parameters = course_parameters;
  // Needs no uri_path, as its characters are all unreserved. The manifest does not list itself.
  manifest.files.push_back(description.name);
  for (const ZipEntry& e : drive) manifest.files.push_back(uri_path(e.name));
  for (const ZipEntry& e : r.site) manifest.files.push_back(uri_path(e.name));

  std::vector<ZipEntry> entries;
  entries.push_back({"imsmanifest.xml", course_manifest_xml(manifest)});
  entries.push_back(description);
  entries.insert(entries.end(), drive.begin(), drive.end());
  entries.insert(entries.end(), r.site.begin(), r.site.end());
  return entries;
}

}  // namespace drel_bank

// drel-bank package: the zip a learning platform imports, its manifest checked against the rules
// of the standards that the package relies on, and what the command refuses.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bank_fixture.h"
#include "tests/support/temp_folder.h"
#include "tools/drel_bank/course_package.h"
#include "tools/drel_bank/zip_archive.h"

namespace drel_bank::testing {
namespace {

using test_support::TempFolder;

// The status stays -1 when the command could not be started or did not end by itself, so it never
// equals an expected exit status.
struct ShellRun {
  int status = -1;
  std::string output;
};

// A command's standard output and error together.
ShellRun shell(const std::string& command) {
  ShellRun run;
  // popen passes on only standard output, so the redirection brings in the error messages too. It
  // binds to the last command of the string, which is enough for the single commands used here.
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
  // The output is read to its end before pclose waits, so a command with much to say cannot block
  // on a full pipe.
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// The environment goes in front as shell assignments that hold for this one command, and LC_ALL=C
// makes the messages English. The arguments reach the shell unquoted, so a caller must quote what
// holds blanks or special characters.
ShellRun package(const std::string& arguments, const std::string& environment = "LC_ALL=C") {
  return shell(environment + " " + DREL_BANK_BINARY + " package " + arguments);
}

const std::string sample = std::string(DREL_DATA_DIR) + "/Drel.txt";
const std::string sample_def = std::string(DREL_DATA_DIR) + "/ZT.def";

// A page's folder as small as a test needs: the launch file, the program and a file whose name
// needs escaping in a URI.
void write_site(const TempFolder& folder) {
  folder.write("site/index.html", "<!doctype html><title>Drel</title>");
  // The length is given because the bytes hold NULs: without it the string would end before its
  // first byte.
  folder.write("site/drel.wasm", std::string("\0asm\1\0\0\0", 8));
  folder.write("site/sample/Drel.txt", "the sample");
  folder.write("site/a b&c.js", "// needs escaping");
}

// The values an XPath expression selects in a manifest, one per line, through xmllint.
std::vector<std::string> xpath(const std::string& file, const std::string& expression) {
  // The expression stands in double quotes for the shell, so string literals inside it must use
  // single quotes. Error output is mixed in, so a failed query shows up as lines that do not match
  // what a test expects.
  const ShellRun run = shell("xmllint --xpath \"" + expression + "\" " + file);
  std::vector<std::string> values;
  std::istringstream lines(run.output);
  for (std::string line; std::getline(lines, line);) {
    // Attribute nodes print as name="value".
    const size_t quote = line.find('"');
    // For the line ` href="index.html"` the quote is at 6 and the size is 18, so 10 characters
    // from position 7 are kept: index.html.
    if (quote != std::string::npos && line.size() > quote + 1 && line.back() == '"') {
      line = line.substr(quote + 1, line.size() - quote - 2);
    }
    // Lines that are empty or all blanks are dropped, which also removes the white space between
    // elements.
    const size_t first = line.find_first_not_of(' ');
    if (first != std::string::npos) values.push_back(line.substr(first));
  }
  return values;
}

// Matches by local name, because the two standards put their elements in different namespaces and
// no prefix is bound for xmllint.
std::string element(const std::string& name) {
  return "//*[local-name()='" + name + "']";
}

// xsd:ID's form (an NCName), as far as ASCII goes.
bool xml_id(const std::string& id) {
  // An ID may not be empty or start with a digit, "-" or ".". The cast matters because isalpha is
  // undefined for a negative char.
  if (id.empty() || !(std::isalpha(static_cast<unsigned char>(id[0])) || id[0] == '_')) {
    return false;
  }
  return std::all_of(id.begin(), id.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
  });
}

// Decodes the %XX of a manifest's href into the archive's name.
std::string uri_decoded(const std::string& href) {
  std::string out;
  for (size_t i = 0; i < href.size(); ++i) {
    // Both digits must be there, otherwise the "%" is copied as it stands. "a%20b%26c.js" becomes
    // "a b&c.js". The two digits are skipped here and the "%" by the loop's own step.
    if (href[i] == '%' && i + 2 < href.size()) {
      out += static_cast<char>(std::stoi(href.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += href[i];
    }
  }
  return out;
}

TEST(CoursePackage, ManifestFollowsTheRulesOfEachStandard) {
  struct Case {
    const char* option;
    const char* schemaversion;
    const char* scormtype;  // the attribute's name in that standard's binding
    const char* cp_namespace;
  };
  // The empty option shows that 1.2 is the default, and the other two cover both ways to write a
  // value, after "=" and after a blank.
  const Case cases[] = {
      {"", "1.2", "scormtype", "http://www.imsproject.org/xsd/imscp_rootv1p1p2"},
      {"--scorm=1.2", "1.2", "scormtype", "http://www.imsproject.org/xsd/imscp_rootv1p1p2"},
      {"--scorm 2004", "2004 4th Edition", "scormType", "http://www.imsglobal.org/xsd/imscp_v1p1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    // Each case gets its own folder, so no zip or manifest of an earlier case can be read by
    // mistake.
    TempFolder folder;
    write_site(folder);
    const std::string zip = folder.host_path("course.zip");
    const ShellRun run = package(sample + " --def " + sample_def + " " + c.option + " --site " +
                                 folder.host_path("site") + " -o " + zip);
    ASSERT_EQ(run.status, 0) << run.output;
    // Success is silent: a warning or a progress line would fail here too.
    EXPECT_EQ(run.output, "");
    // An independent reader of zip archives finds every entry sound.
    EXPECT_EQ(shell("unzip -tq " + zip).status, 0);

    std::vector<ZipEntry> entries;
    std::string error;
    ASSERT_TRUE(read_zip(folder.read("course.zip"), entries, error)) << error;
    std::set<std::string> names;
    for (const ZipEntry& e : entries) names.insert(e.name);
    // SCORM wants the manifest under this name at the root of the package. The lines below also
    // rely on its being the first entry.
    ASSERT_EQ(entries.front().name, "imsmanifest.xml");
    // xmllint reads files, so the manifest is written out of the archive first.
    const std::string manifest = folder.write("manifest.xml", entries.front().bytes).string();
    ASSERT_EQ(shell("xmllint --noout " + manifest).status, 0) << "well-formed";

    EXPECT_EQ(xpath(manifest, "namespace-uri(/*)"), std::vector<std::string>{c.cp_namespace});
    EXPECT_EQ(xpath(manifest, "string(" + element("schemaversion") + ")"),
              std::vector<std::string>{c.schemaversion});
    // Identifiers: XML IDs, unique, and every reference resolves.
    std::vector<std::string> ids = xpath(manifest, "//@identifier");
    // The query matches the exact attribute name, so identifierref is not counted among the four.
    ASSERT_EQ(ids.size(), 4u);
    for (const std::string& id : ids) EXPECT_TRUE(xml_id(id)) << id;
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size());
    // The default organization must name the one that exists. Below, the item must refer to the
    // resource in the same way.
    EXPECT_EQ(xpath(manifest, element("organizations") + "/@default"),
              xpath(manifest, element("organization") + "/@identifier"));
    EXPECT_EQ(xpath(manifest, element("item") + "/@identifierref"),
              xpath(manifest, element("resource") + "/@identifier"));
    // One SCO, the page; the bank's title on the course, its item and its metadata.
    EXPECT_EQ(xpath(manifest, "count(" + element("resource") + ")"), std::vector<std::string>{"1"});
    // XML names are case-sensitive, so scormtype and scormType are different attributes and the
    // wrong one for a standard would select nothing.
    EXPECT_EQ(xpath(manifest, element("resource") + "/@*[local-name()='" + c.scormtype + "']"),
              std::vector<std::string>{"sco"});
    EXPECT_EQ(xpath(manifest, element("resource") + "/@href"),
              std::vector<std::string>{"index.html"});
    EXPECT_EQ(xpath(manifest, element("item") + "/@parameters"),
              std::vector<std::string>{"?course"});
    // The title's text is either directly in the element or one element deeper, so the union of
    // both paths finds all three places.
    const std::vector<std::string> titles =
        xpath(manifest, "//*[local-name()='title']/text() | " + element("title") + "/*/text()");
    EXPECT_EQ(titles, std::vector<std::string>(3, "Drel見本問題集"));
    // Every file the resource lists is in the archive, and every file of the archive is listed.
    std::set<std::string> listed;
    for (const std::string& href : xpath(manifest, element("file") + "/@href")) {
      listed.insert(uri_decoded(href));
    }
    // The manifest does not list itself, so it is taken out before the two sets are compared.
    std::set<std::string> archived = names;
    archived.erase("imsmanifest.xml");
    EXPECT_EQ(listed, archived);
    EXPECT_TRUE(names.count("a b&c.js"));
    // The raw text is checked as well, because uri_decoded would let an unescaped name pass.
    EXPECT_NE(entries.front().bytes.find("<file href=\"a%20b%26c.js\"/>"), std::string::npos);

    // The drill's drive A: as the page reads it.
    const auto bytes_of = [&](const std::string& name) {
      for (const ZipEntry& e : entries) {
        if (e.name == name) return e.bytes;
      }
      // An absent entry gives a text that equals no expected contents, so the comparison fails
      // instead of the lookup.
      return std::string("(missing)");
    };
    EXPECT_EQ(bytes_of("course/Drel.txt"), read_file(sample));
    EXPECT_EQ(bytes_of("course/ZT.def"), read_file(sample_def));
    const std::string description = bytes_of("course.json");
    EXPECT_NE(description.find("\"title\": \"Drel見本問題集\""), std::string::npos);
    EXPECT_NE(description.find("\"Drel.txt\": \"course/Drel.txt\""), std::string::npos);
    EXPECT_NE(description.find("\"ZT.def\": \"course/ZT.def\""), std::string::npos);
  }
}

TEST(CoursePackage, TheSameInputsGiveTheSameBytesAndATitleIsEscaped) {
  TempFolder folder;
  write_site(folder);
  const std::string site = " --site " + folder.host_path("site");
  // The single quotes are for the shell. The title holds characters that XML or JSON must escape.
  const std::string title = " --title 'Class <3B> & \"friends\"'";
  for (const char* name : {"one.zip", "two.zip"}) {
    // SOURCE_DATE_EPOCH gives both runs the same time, so the clock cannot make the archives
    // differ.
    ASSERT_EQ(package(sample + site + title + " -o " + folder.host_path(name),
                      "LC_ALL=C SOURCE_DATE_EPOCH=1767225600")
                  .status,
              0);
  }
  EXPECT_EQ(folder.read("one.zip"), folder.read("two.zip"));
  std::vector<ZipEntry> entries;
  std::string error;
  ASSERT_TRUE(read_zip(folder.read("one.zip"), entries, error)) << error;
  // XML escapes all four special characters, whereas the JSON of the second entry escapes only the
  // quotes.
  EXPECT_NE(entries.front().bytes.find("<title>Class &lt;3B&gt; &amp; &quot;friends&quot;</title>"),
            std::string::npos);
  EXPECT_NE(entries[1].bytes.find("\"title\": \"Class <3B> & \\\"friends\\\"\""),
            std::string::npos);
  // Another bank is another course.
  EXPECT_NE(course_identifier("a", "t"), course_identifier("b", "t"));
  EXPECT_EQ(course_identifier("a", "t"), course_identifier("a", "t"));
}

TEST(CoursePackage, WhatCannotBePackagedIsRefusedAndNothingWritten) {
  TempFolder folder;
  write_site(folder);
  folder.write("empty/readme.txt", "no page here");
  // This folder has both files that make a page, even with an empty program, so only its manifest
  // can be the reason for the refusal.
  folder.write("unpacked/index.html", "<!doctype html>");
  folder.write("unpacked/drel.wasm", "");
  folder.write("unpacked/imsmanifest.xml", "<manifest/>");
  FixtureBank broken = base_bank();
  broken.line(3).pop_back();
  const std::string bad = folder.write("broken.txt", broken.file()).string();
  const std::string source = folder.write("bank.src.txt", "T\n?Q01.1\n本文\n--\n").string();
  // The two files differ in name and folder, yet both would take the place of ZT.def in the
  // package.
  const std::string def = folder.write("dark/ZT.DEF", "B+\n").string();
  const std::string other_def = folder.write("DARK.def", "B-\n").string();
  const std::string site = " --site " + folder.host_path("site");
  const std::string out = folder.host_path("out.zip");
  struct Case {
    std::string arguments;
    int status;
    std::string message;
  };
  // Status 1 is for a bank that cannot be used, 2 for a wrong option or site folder, and 5 for a
  // failed write. On Linux /dev/full opens normally and then fails each write as if the disk were
  // full. The printf in one title puts a real tab into it.
  const Case cases[] = {
      {bad + site + " -o " + out, 1, ":3:40: error: line is 39 bytes long"},
      {source + site + " -o " + out, 1, "is a UTF-8 source, not a Shift-JIS bank"},
      {sample + " --site " + folder.host_path("empty") + " -o " + out, 2,
       "holds no page (index.html and drel.wasm)"},
      {sample + " --site " + folder.host_path("none") + " -o " + out, 2, "cannot read"},
      {sample + " --site " + folder.host_path("unpacked") + " -o " + out, 2,
       "holds imsmanifest.xml, which a course package writes itself"},
      {sample + site, 2, "no output file: -o FILE names the package to write"},
      {sample + site + " --scorm=3 -o " + out, 2, "--scorm is 1.2 or 2004"},
      {sample + site + " --def " + def + " --def " + other_def + " -o " + out, 2,
       "two definition files for ZT.def"},
      {sample + site + " --title \"$(printf 'a\\tb')\" -o " + out, 2,
       "--title needs 1 to 200 characters"},
      {sample + site + " --title '' -o " + out, 2, "--title needs"},
      {sample + site + " -o /dev/full", 5, "/dev/full: error: cannot write the file: "},
  };
  for (const Case& c : cases) {
    const ShellRun run = package(c.arguments);
    EXPECT_EQ(run.status, c.status) << c.arguments << "\n" << run.output;
    // Only a part of the output is compared, because the paths in it change with the temporary
    // folder.
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    EXPECT_FALSE(folder.exists("out.zip")) << c.arguments;
  }
  // In Japanese under a Japanese locale.
  const ShellRun ja = package(sample + site + " --scorm=3 -o " + out, "LC_ALL=ja_JP.UTF-8");
  // The language changes the message but not the exit status.
  EXPECT_EQ(ja.status, 2);
  EXPECT_NE(ja.output.find("--scorm は 1.2 か 2004 です"), std::string::npos) << ja.output;
  const ShellRun help =
      shell("LC_ALL=ja_JP.UTF-8 " + std::string(DREL_BANK_BINARY) + " package --help");
  EXPECT_NE(help.output.find("使い方: drel-bank package 問題集"), std::string::npos);
}

}  // namespace
}  // namespace drel_bank::testing

// Runs every scenario of tests/e2e/scenarios against the real drel binary, headless.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "machine/display_state.h"
#include "tests/drill/fixture_bank.h"
#include "tests/drill/screen_text.h"
#include "tests/e2e/scenario.h"
#include "tests/support/drel_binary.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// One screen dump in two forms: the printed rows for the row, has and lacks checks, and the grids
// for the checks on cells.
struct Dump {
  std::vector<std::string> rows;  // as the dump shows them
  // Held by pointer, so that a growing vector of dumps moves a pointer instead of both grids.
  std::unique_ptr<machine::DisplaySnapshot> screen = std::make_unique<machine::DisplaySnapshot>();
};

// Reads "--- screen N" ... "--- end N" blocks; the attribute and code grids fill a snapshot.
std::vector<Dump> read_dumps(const std::string& text) {
  // Each "--- " line sets the current section and restarts the row count, but only "screen" opens
  // a new dump; the attributes and codes that follow fill that same dump. After an "end" heading,
  // lines match no section and are dropped.
  std::vector<Dump> dumps;
  std::istringstream in(text);
  std::string line;
  std::string section;
  int row = 0;
  while (std::getline(in, line)) {
    if (line.rfind("--- ", 0) == 0) {
      std::istringstream head(line.substr(4));
      head >> section;
      if (section == "screen") dumps.emplace_back();
      row = 0;
      continue;
    }
    // Skips whatever precedes the first screen heading, when there is no dump to fill.
    if (dumps.empty()) continue;
    Dump& d = dumps.back();
    if (section == "screen") {
      d.rows.push_back(line);
    } else if (section == "attributes" || section == "codes") {
      std::istringstream cells(line);
      std::string hex;
      // The column limit is tested before a word is read, so extra words on a line cannot spill
      // into the next row.
      for (int c = 0; c < machine::kTextColumns && cells >> hex; ++c) {
        const unsigned v = static_cast<unsigned>(std::stoul(hex, nullptr, 16));
        const int i = row * machine::kTextColumns + c;
        if (section == "attributes") {
          d.screen->text_attr[i] = static_cast<uint8_t>(v);
        } else {
          d.screen->text_code[i] = static_cast<uint16_t>(v);
        }
      }
      ++row;
    }
  }
  return dumps;
}

// Opened in binary so that the comparison of two dumps covers every byte. A file that cannot be
// opened reads as empty text, which yields no dumps, and any check on a dump then fails.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string rtrim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::vector<std::string> scenario_files() {
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(fs::path(DREL_E2E_DIR) / "scenarios")) {
    if (entry.path().extension() == ".scenario") files.push_back(entry.path().string());
  }
  // Directory order is unspecified; sorting keeps the order of the tests the same from run to run.
  std::sort(files.begin(), files.end());
  return files;
}

class Scenarios : public ::testing::TestWithParam<std::string> {};

// Reads the scenario, writes its bank into a fresh folder, runs the binary once, and then checks
// status, standard error and dumps in that order. Malformed input stops the test before the binary
// is started.
TEST_P(Scenarios, Run) {
  const Scenario s = read_scenario(GetParam());
  ASSERT_EQ(s.error, "");
  drill_test::TempDir dir;
  // A scenario without a bank runs in a folder that has no bank file.
  if (!s.bank.empty()) {
    std::string error;
    const std::string bytes =
        build_bank((fs::path(DREL_E2E_DIR) / "banks" / (s.bank + ".bank")).string(), error);
    ASSERT_EQ(error, "");
    dir.write(s.file, bytes);
  }
  const fs::path dump_path = dir.path() / "dump.txt";
  // The order matters: the reference run below replaces element 2, the dump path. The scenario's
  // own arguments come after these four.
  std::vector<std::string> args = {"--program-dir=" + dir.path().string(), "--keys=" + s.keys,
                                   "--dump=" + dump_path.string(), "--clock=" + s.clock};
  args.insert(args.end(), s.args.begin(), s.args.end());
  const test_support::DrelRun run = test_support::run_drel(args);
  if (s.status >= 0) {
    EXPECT_EQ(run.status, s.status) << run.err;
  }
  for (const std::string& text : s.stderr_has) {
    EXPECT_NE(run.err.find(text), std::string::npos) << "standard error lacks: " << text << "\n"
                                                     << run.err;
  }
  const std::string text = read_file(dump_path);
  // Another build of drel under test writes byte for byte what this build's drel writes.
  if (test_support::drel_path() != test_support::built_drel_path()) {
    const fs::path reference_path = dir.path() / "reference_dump.txt";
    std::vector<std::string> reference_args = args;
    // Only the dump path differs, so both runs share the program folder, keys and clock, and the
    // first dump is not overwritten.
    reference_args[2] = "--dump=" + reference_path.string();
    const test_support::DrelRun reference = test_support::run_built_drel(reference_args);
    EXPECT_EQ(run.status, reference.status);
    EXPECT_EQ(run.err, reference.err);
    EXPECT_EQ(run.out, reference.out);
    EXPECT_EQ(text, read_file(reference_path));
  }
  const std::vector<Dump> dumps = read_dumps(text);
  for (const Check& c : s.checks) {
    SCOPED_TRACE(GetParam() + ":" + std::to_string(c.line));
    // Dumps count from 1. These are assertions because the index below would otherwise leave the
    // vector.
    ASSERT_GE(c.dump, 1);
    ASSERT_LE(c.dump, static_cast<int>(dumps.size())) << "no dump " << c.dump;
    const Dump& d = dumps[c.dump - 1];
    const machine::DisplaySnapshot& screen = *d.screen;
    if (c.kind == "text") {
      // The size in Shift-JIS gives the cell count: two kanji take 6 bytes in UTF-8 but 4 here,
      // and 4 cells.
      const std::string wanted = drill_test::sjis(c.value);
      // As many cells as the text takes on the machine: its Shift-JIS bytes.
      EXPECT_EQ(drill_test::cells_text(screen, c.column, c.row, static_cast<int>(wanted.size())),
                c.value);
    } else if (c.kind == "attr") {
      const unsigned wanted = static_cast<unsigned>(std::stoul(c.value, nullptr, 16));
      for (int i = 0; i < c.count; ++i) {
        EXPECT_EQ(drill_test::attr_at(screen, c.column + i, c.row), wanted)
            << "column " << c.column + i;
      }
    } else if (c.kind == "code") {
      std::istringstream words(c.value);
      int column = c.column;
      // The number of words in the value sets how many cells are compared, one column further for
      // each.
      for (std::string hex; words >> hex; ++column) {
        EXPECT_EQ(drill_test::code_at(screen, column, c.row), std::stoul(hex, nullptr, 16))
            << "column " << column;
      }
    } else if (c.kind == "same") {
      const int other = std::stoi(c.value);
      ASSERT_LE(other, static_cast<int>(dumps.size())) << "no dump " << other;
      EXPECT_EQ(screen.text_code, dumps[other - 1].screen->text_code);
      EXPECT_EQ(screen.text_attr, dumps[other - 1].screen->text_attr);
    } else if (c.kind == "row") {
      ASSERT_LE(c.row, static_cast<int>(d.rows.size()));
      // Only the dump's side is trimmed, so an expected row written with trailing blanks cannot
      // match.
      EXPECT_EQ(rtrim(d.rows[c.row - 1]), c.value);
    } else {
      // Serves both has and lacks: the text must be found for the first and must not be found for
      // the second.
      bool found = false;
      for (const std::string& r : d.rows) found = found || r.find(c.value) != std::string::npos;
      EXPECT_EQ(found, c.kind == "has") << c.value;
    }
  }
}

// The file list is read when the tests are registered, giving one test per scenario file.
INSTANTIATE_TEST_SUITE_P(E2e, Scenarios, ::testing::ValuesIn(scenario_files()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, so "a-b.scenario" becomes a_b. Names must also be unique:
                           // "a-b" and "a_b" may not both exist.
                           std::string name = fs::path(info.param).stem().string();
                           std::replace_if(
                               name.begin(), name.end(), [](char ch) { return !std::isalnum(ch); },
                               '_');
                           return name;
                         });

}  // namespace
}  // namespace e2e

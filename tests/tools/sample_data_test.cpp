// The sample bank and definition file that Drel ships in data/.
#include <gtest/gtest.h>

#include <set>

#include "bank_fixture.h"
#include "tools/drel_bank/bank_build.h"
#include "tools/drel_bank/bank_check.h"
#include "tools/drel_bank/variant_choice.h"

namespace drel_bank::testing {
namespace {

const std::string data_dir = DREL_DATA_DIR;

TEST(SampleBank, IsBuiltFromItsSourceByteForByte) {
  const BuildResult built = build_bank(read_file(data_dir + "/Drel.src.txt"));
  ASSERT_TRUE(built.ok);
  EXPECT_TRUE(built.diagnostics.empty());
  EXPECT_EQ(built.bank, read_file(data_dir + "/Drel.txt"));
}

TEST(SampleBank, IsCleanAndFullyPopulated) {
  const CheckResult bank = check_bank(read_file(data_dir + "/Drel.txt"));
  EXPECT_EQ(headings("Drel.txt", bank.diagnostics), std::vector<std::string>{});
  int answers[5] = {};
  for (int q = 0; q < question_count; ++q) {
    ASSERT_GE(bank.index.variant_count[static_cast<size_t>(q)], 3) << "question " << q + 1;
    // Practice sets Ａ to Ｃ show three different texts.
    std::set<std::vector<std::string>> texts;
    for (int set = 1; set <= 3; ++set) {
      texts.insert(shown_text(bank, q, practice_set_variant(bank.index, q, set)));
    }
    EXPECT_EQ(texts.size(), 3u) << "question " << q + 1;
    for (int v = 0; v < bank.index.variant_count[static_cast<size_t>(q)]; ++v) {
      const int a = bank.index.answer[static_cast<size_t>(q)][static_cast<size_t>(v)];
      ASSERT_TRUE(a >= 1 && a <= 4);
      ++answers[a];
    }
  }
  // Correct answers spread over 1 to 4.
  for (int a = 1; a <= 4; ++a) EXPECT_GE(answers[a], 12) << "answer " << a;
}

TEST(SampleDefinitions, EveryKeyStandsCommentedOutOnItsOwnLine) {
  const std::string text = read_file(data_dir + "/ZT.def");
  ASSERT_FALSE(text.empty());
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t lf = text.find('\n', pos);
    ASSERT_NE(lf, std::string::npos) << "last line without CR LF";
    ASSERT_TRUE(lf > pos && text[lf - 1] == '\r') << "line without CR LF at byte " << lf;
    lines.push_back(text.substr(pos, lf - 1 - pos));
    pos = lf + 1;
  }
  for (const std::string& line : lines) {
    // Nothing is in effect: the framework's key search finds no key in the file as shipped.
    EXPECT_EQ(line.substr(0, 1), ";") << line;
  }
  for (const char* key : {"DF+", "DF-", "BACK_COLOR_R", "BACK_COLOR_G", "BACK_COLOR_B",
                          "LINE_COLOR", "B+", "B-", "G-", "G+"}) {
    int found = 0;
    for (const std::string& line : lines) {
      const std::string k = std::string(";") + key;
      // Removing the ";" leaves a line that begins with the key, and a comment behind it.
      if (line.rfind(k, 0) == 0 && (line.size() == k.size() || line[k.size()] == ' ') &&
          line.find(';', 1) != std::string::npos) {
        ++found;
      }
    }
    EXPECT_EQ(found, 1) << key;
  }
}

}  // namespace
}  // namespace drel_bank::testing

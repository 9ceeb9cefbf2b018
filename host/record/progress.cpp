/*
 * Sums a history into totals, days, missed variants and review picks, and renders the result as
 * JSON or as terminal text. compute_progress does the choosing, counting, sorting and cutting; the
 * two renderers read the finished Progress and derive just rates and layout from it. A paper
 * marked several times counts once in the totals, though each marking can appear among the recent
 * ones. The review part is present when a review bank was given, and both renderers test for it.
 */
#include "host/record/progress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "host/frontend/messages.h"

namespace record {

namespace {

using host::format_message;
using host::tr;

constexpr int kRecent = 10;
constexpr int kMissed = 10;
// Limits the chart in the text form; the JSON form lists every day.
constexpr int kChartDays = 60;

double percent(int part, int whole) {
  // With nothing to divide by, the result is 0 rather than a division by zero.
  return whole > 0 ? 100.0 * part / whole : 0.0;
}

// Columns a UTF-8 text takes in a terminal: CJK text two a character.
size_t columns(const std::string& utf8) {
  size_t n = 0;
  for (size_t i = 0; i < utf8.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    // A character is counted at its first byte; continuation bytes, 0x80 to 0xBF, match no branch
    // and add nothing. The six bytes of 法規 make 4 columns.
    if (c < 0x80) {
      ++n;
    } else if (c >= 0xE0) {
      n += 2;
    } else if (c >= 0xC0) {
      ++n;
    }
  }
  return n;
}

std::string padded(const std::string& text, size_t width) {
  const size_t n = columns(text);
  // At least one space follows the text even when it fills or exceeds the width, so neighbouring
  // columns do not run together.
  return n >= width ? text + " " : text + std::string(width - n, ' ');
}

// One block character for a share of 0 to 1.
const char* block(double share) {
  static const char* const kBlocks[] = {"▁", "▂", "▃", "▄", "▅", "▆", "▇", "█"};
  // Eight steps: 0.5 gives level 4, while 1.0 gives 8 and is clamped to 7, the full block.
  const int level = std::clamp(static_cast<int>(std::floor(share * 8)), 0, 7);
  return kBlocks[level];
}

std::string mode_name(int mode) {
  if (mode == 0) return tr("examination");
  return format_message(tr("practice %d"), mode);
}

}  // namespace

// Replaces control characters, so that an escape sequence within a title or path is shown rather
// than acted on by the terminal. Other bytes pass unchanged.
std::string printable(const std::string& utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x20 || c == 0x7F) {
      // U+2400 onwards holds a picture for each control code in order, with DEL at U+2421. The
      // three lines below encode it as UTF-8: ESC, 0x1B, becomes U+241B, bytes E2 90 9B.
      const char32_t picture = c == 0x7F ? 0x2421 : 0x2400 + c;
      out += static_cast<char>(0xE0 | (picture >> 12));
      out += static_cast<char>(0x80 | ((picture >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (picture & 0x3F));
    } else if (c == 0xC2 && i + 1 < utf8.size() &&
               static_cast<unsigned char>(utf8[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(utf8[i + 1]) <= 0x9F) {
      out += "\xEF\xBF\xBD";  // a C1 control: U+FFFD
      // The second byte of the pair is used up too.
      ++i;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

Progress compute_progress(const History& history, const std::string& bank_path,
                          const BankVariants* review_bank, const std::string& review_bank_path,
                          int64_t now) {
  Progress progress;
  progress.warnings = history.warnings;
  // Pointers into history.records, which stays unchanged throughout this function.
  std::vector<const PaperRecord*> chosen;
  for (const PaperRecord& paper : history.records) {
    // An empty bank_path takes the papers of every bank.
    if (bank_path.empty() || paper.bank_path == bank_path) chosen.push_back(&paper);
  }
  // Walks back from the end of the file, so the latest record comes first. This runs before
  // repeated markings are dropped.
  for (auto it = chosen.rbegin(); it != chosen.rend() && progress.recent.size() < kRecent; ++it) {
    progress.recent.push_back(**it);
  }
  std::set<std::string> papers;
  std::map<std::string, DayProgress> days;
  std::map<std::pair<int, int>, MissedVariant> missed;
  for (const PaperRecord* paper : chosen) {
    // The first marking of a paper counts and later ones are skipped, so marking again after
    // correcting answers does not change the totals. The bank path is part of the key, which keeps
    // equal ids of different banks apart.
    if (!papers.insert(paper->bank_path + '\n' + paper->paper).second) continue;
    ++progress.papers;
    if (paper->passed) ++progress.passed;
    // The date as written, in the paper's own local time. In the form YYYY-MM-DD the map's text
    // order is also the order of days.
    DayProgress& day = days[paper->time.substr(0, 10)];
    day.date = paper->time.substr(0, 10);
    ++day.papers;
    if (paper->passed) ++day.passed;
    day.regulations_right += paper->regulations;
    day.engineering_right += paper->engineering;
    for (const QuestionRecord& q : paper->questions) {
      if (!q.variant) continue;  // never shown: neither seen nor missed
      MissedVariant& m = missed[{q.number, *q.variant}];
      m.question = q.number;
      m.variant = q.variant;
      ++m.seen;
      // A right answer counts as missed if Help had shown it first.
      if (!q.right || q.revealed) ++m.missed;
    }
  }
  for (auto& [date, day] : days) progress.days.push_back(day);
  for (auto& [key, m] : missed) {
    if (m.missed > 0) progress.missed.push_back(m);
  }
  std::stable_sort(progress.missed.begin(), progress.missed.end(),
                   [](const MissedVariant& a, const MissedVariant& b) {
                     if (a.missed != b.missed) return a.missed > b.missed;
                     // Compares miss rates without dividing. For 3 missed of 4 against 3 of 10, 3
                     // * 10 is more than 3 * 4, so the first goes ahead. Full ties keep the map's
                     // order, by question and then variant.
                     return a.missed * b.seen > b.missed * a.seen;
                   });
  // The cut has to follow the sort, or variants often missed could be lost.
  if (progress.missed.size() > kMissed) progress.missed.resize(kMissed);
  if (review_bank) {
    progress.review_bank = review_bank_path;
    // Works from the whole history, not the papers chosen above. The memory must be filled before
    // pick_review reads it.
    progress.review_memory = bank_memory(history, *review_bank, review_bank_path);
    progress.review = pick_review(progress.review_memory, now);
  }
  return progress;
}

std::string progress_json(const Progress& progress) {
  using nlohmann::json;
  json recent = json::array();
  for (const PaperRecord& p : progress.recent) {
    recent.push_back({{"time", p.time},
                      {"bank", {{"path", p.bank_path}, {"title", p.bank_title}}},
                      {"mode", p.mode},
                      {"paper", p.paper},
                      {"review", p.review},
                      {"regulations", p.regulations},
                      {"engineering", p.engineering},
                      {"passed", p.passed}});
  }
  json days = json::array();
  // Rates are shares from 0 to 1, not percentages. Each paper has 12 questions in each half, so 18
  // right over 2 papers is 18 / 24, or 0.75.
  for (const DayProgress& d : progress.days) {
    days.push_back(
        {{"date", d.date},
         {"papers", d.papers},
         {"passed", d.passed},
         {"pass_rate", d.papers ? static_cast<double>(d.passed) / d.papers : 0.0},
         {"regulations_accuracy", d.papers ? d.regulations_right / (12.0 * d.papers) : 0.0},
         {"engineering_accuracy", d.papers ? d.engineering_right / (12.0 * d.papers) : 0.0}});
  }
  json missed = json::array();
  for (const MissedVariant& m : progress.missed) {
    missed.push_back({{"question", m.question},
                      {"variant", m.variant ? json(*m.variant) : json(nullptr)},
                      {"missed", m.missed},
                      {"seen", m.seen}});
  }
  json out = {{"papers", progress.papers}, {"passed", progress.passed},
              {"recent", recent},          {"days", days},
              {"missed", missed},          {"warnings", progress.warnings}};
  if (progress.review) {
    json review = json::array();
    for (size_t q = 0; q < kQuestions; ++q) {
      const ReviewPick& pick = (*progress.review)[q];
      // pick.variant counts from 0 and indexes the memory directly; the output below adds 1 to it
      // and to the question.
      const VariantMemory& m = progress.review_memory[q][static_cast<size_t>(pick.variant)];
      json item = {{"question", q + 1},
                   {"variant", pick.variant + 1},
                   {"recall", pick.recall ? json(*pick.recall) : json(nullptr)},
                   {"reviews", m.reviews}};
      // Without a state, the two keys are left out rather than written as null.
      if (m.state) {
        item["stability"] = m.state->stability;
        item["difficulty"] = m.state->difficulty;
      }
      review.push_back(item);
    }
    out["review"] = {{"bank", progress.review_bank}, {"questions", review}};
  } else {
    // The key is present even without a review bank, so a consumer can test its value.
    out["review"] = nullptr;
  }
  return out.dump(2, ' ', false, json::error_handler_t::replace) + '\n';
}

std::string progress_text(const Progress& progress, bool colour) {
  std::string out;
  // Wraps text in a colour code and a reset, or returns it as it is when colour is off.
  auto paint = [&](const char* sgr, const std::string& text) {
    return colour ? std::string("\x1b[") + sgr + "m" + text + "\x1b[0m" : text;
  };
  if (progress.recent.empty()) {
    out += tr("No marked paper is recorded yet.");
    out += '\n';
  } else {
    out += tr("Recent papers");
    out += '\n';
    for (const PaperRecord& p : progress.recent) {
      char counts[64];
      // Each count is at most 12 and padded to two places, so the first takes characters 0 to 4
      // and the second starts at 7. The line below cuts the text at those places to put a label
      // before each.
      std::snprintf(counts, sizeof counts, "%2d/12  %2d/12", p.regulations, p.engineering);
      out += "  " + p.time.substr(0, 10) + " " + p.time.substr(11, 5) + "  " +
             printable(p.bank_title) + "  " + mode_name(p.mode) +
             (p.review ? tr(" (review)") : "") + "  法規 " + std::string(counts, 5) + "  工学 " +
             std::string(counts + 7) + "  " +
             (p.passed ? paint("32", tr("passed")) : paint("31", tr("failed"))) + '\n';
    }
    char line[160];
    std::snprintf(line, sizeof line, tr("Papers: %d, passed: %d (%.0f%%)"), progress.papers,
                  progress.passed, percent(progress.passed, progress.papers));
    out += std::string("\n") + line + '\n';
  }
  if (!progress.days.empty()) {
    // Starts at the last kChartDays days: with 75 days, first is 15.
    const size_t first = progress.days.size() > kChartDays ? progress.days.size() - kChartDays : 0;
    out += '\n';
    out += format_message(tr("Day by day (one column a day with papers, %s to %s)"),
                          progress.days[first].date.c_str(), progress.days.back().date.c_str());
    out += '\n';
    struct Series {
      std::string label;
      const char* sgr;
      double (*value)(const DayProgress&);
    };
    // The divisions need no test for zero, because compute_progress creates a day when it counts a
    // paper on it.
    const Series series[] = {
        {tr("pass rate"), "33",
         [](const DayProgress& d) { return static_cast<double>(d.passed) / d.papers; }},
        {"法規", "32",
         [](const DayProgress& d) { return d.regulations_right / (12.0 * d.papers); }},
        {"工学", "36",
         [](const DayProgress& d) { return d.engineering_right / (12.0 * d.papers); }},
    };
    for (const Series& s : series) {
      std::string bars;
      for (size_t i = first; i < progress.days.size(); ++i)
        bars += block(s.value(progress.days[i]));
      char last[16];
      // The figure after the bars is that of the latest day, not an average.
      std::snprintf(last, sizeof last, "%4.0f%%", 100 * s.value(progress.days.back()));
      // The label is padded before any colour is added, since columns would count the characters
      // of the escape codes.
      out += "  " + padded(s.label, 12) + paint(s.sgr, bars) + " " + last + '\n';
    }
  }
  if (!progress.missed.empty()) {
    out += '\n';
    out += tr("Most often missed");
    out += '\n';
    for (const MissedVariant& m : progress.missed) {
      out += "  " +
             format_message(tr("Q%2d variant %d: missed %d of %d"), m.question,
                            m.variant.value_or(0), m.missed, m.seen) +
             '\n';
    }
  }
  if (progress.review) {
    out += '\n';
    out += format_message(tr("drel --review would give, of %s:"),
                          printable(progress.review_bank).c_str());
    out += '\n';
    // Four a line: Q 1: variant 2, 43% / Q 2: variant 1, new.
    for (size_t q = 0; q < kQuestions; ++q) {
      const ReviewPick& pick = (*progress.review)[q];
      // A pick without a recall is shown as new.
      const std::string item =
          pick.recall ? format_message(tr("Q%2d: variant %d, %.0f%%"), static_cast<int>(q + 1),
                                       pick.variant + 1, 100 * *pick.recall)
                      : format_message(tr("Q%2d: variant %d, new"), static_cast<int>(q + 1),
                                       pick.variant + 1);
      // The first of each four is indented and the fourth ends the line. As 24 divides by 4, the
      // last row is ended as well.
      out += (q % 4 == 0 ? "  " : "") + (q % 4 == 3 ? item + '\n' : padded(item, 20));
    }
  }
  return out;
}

}  // namespace record

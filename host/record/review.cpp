/*
 * Works out which variants of a bank's questions the learner is likeliest to have forgotten and
 * builds a bank that puts those first. The calls feed one another: bank_memory replays the history
 * into an FSRS state per variant, pick_review chooses one variant per question from those states,
 * and compose_review_bank writes the chosen one ahead of the others. Inside, variants are counted
 * from 0; the variant_map that leads back to the bank counts from 1.
 */
#include "host/record/review.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_map>

namespace record {

namespace {

constexpr double kSecondsPerDay = 86400.0;

struct Review {
  int64_t time;
  bool good;
};

std::string bank_line(const std::string& bytes) {
  // Cut or padded to 40 bytes, so that with CR LF each line of the bank takes 42.
  std::string line = bytes.substr(0, std::min<size_t>(bytes.size(), 40));
  line.resize(40, ' ');
  return line + "\r\n";
}

}  // namespace

BankMemory bank_memory(const History& history, const BankVariants& bank,
                       const std::string& bank_path) {
  std::unordered_map<std::string, std::pair<int, int>> by_id;
  for (int q = 0; q < kQuestions; ++q) {
    const auto& variants = bank.questions[static_cast<size_t>(q)];
    for (size_t v = 0; v < variants.size(); ++v) {
      // emplace keeps the first entry when two variants share an id.
      by_id.emplace(variants[v].id, std::pair<int, int>{q, static_cast<int>(v)});
    }
  }
  BankMemory memory;
  std::array<std::vector<std::vector<Review>>, kQuestions> reviews;
  for (int q = 0; q < kQuestions; ++q) {
    const size_t n = bank.questions[static_cast<size_t>(q)].size();
    memory[static_cast<size_t>(q)].resize(n);
    reviews[static_cast<size_t>(q)].resize(n);
  }
  std::set<std::string> papers;
  for (const PaperRecord& paper : history.records) {
    // Only the first marking of a paper counts. The bank is tested first, so papers of other banks
    // do not enter the set; the key holds the bank path as well, so equal paper names in two banks
    // stay apart.
    if ((!bank_path.empty() && paper.bank_path != bank_path) ||
        !papers.insert(paper.bank_path + '\n' + paper.paper).second) {
      continue;
    }
    for (const QuestionRecord& question : paper.questions) {
      if (!question.variant_id) continue;
      const auto found = by_id.find(*question.variant_id);
      // An id that now belongs to another question number is skipped. Below, a right answer that
      // had been revealed still counts as a lapse.
      if (found == by_id.end() || found->second.first != question.number - 1) continue;
      reviews[static_cast<size_t>(found->second.first)][static_cast<size_t>(found->second.second)]
          .push_back({paper.unix_time, question.right && !question.revealed});
    }
  }
  for (size_t q = 0; q < kQuestions; ++q) {
    for (size_t v = 0; v < reviews[q].size(); ++v) {
      std::vector<Review>& list = reviews[q][v];
      // Each state builds on the one before, so the reviews have to run in time order; equal times
      // keep the history's order.
      std::stable_sort(list.begin(), list.end(),
                       [](const Review& a, const Review& b) { return a.time < b.time; });
      VariantMemory& m = memory[q][v];
      for (const Review& review : list) {
        const fsrs::Rating rating = review.good ? fsrs::Rating::good : fsrs::Rating::again;
        if (!m.state) {
          m.state = fsrs::first_state(rating);
        } else {
          // Whole days between reviews, as FSRS counts them; the same day is a short-term review.
          const double days =
              std::floor(static_cast<double>(review.time - m.last_review) / kSecondsPerDay);
          // A review 30 hours after the last one counts as 1 day, one after 20 hours as 0.
          m.state = fsrs::next_state(*m.state, std::max(days, 0.0), rating);
        }
        m.last_review = review.time;
        ++m.reviews;
        if (!review.good) ++m.lapses;
      }
    }
  }
  return memory;
}

std::array<ReviewPick, kQuestions> pick_review(const BankMemory& memory, int64_t now) {
  std::array<ReviewPick, kQuestions> picks;
  for (size_t q = 0; q < kQuestions; ++q) {
    std::optional<int> lowest;
    // Above any recall, which is at most 1, so the first variant with a state replaces it.
    double lowest_recall = 2;
    std::optional<int> unseen;
    for (size_t v = 0; v < memory[q].size(); ++v) {
      const VariantMemory& m = memory[q][v];
      if (!m.state) {
        if (!unseen) unseen = static_cast<int>(v);
        continue;
      }
      const double days = static_cast<double>(now - m.last_review) / kSecondsPerDay;
      const double recall = fsrs::retrievability(days, m.state->stability);
      if (recall < lowest_recall) {
        lowest_recall = recall;
        lowest = static_cast<int>(v);
      }
    }
    // The weakest seen variant wins when its recall is under kWellKnown, or when no variant is
    // left unseen. Otherwise the first unseen one is taken, with no recall to report.
    if (lowest && (lowest_recall < kWellKnown || !unseen)) {
      picks[q] = {*lowest, lowest_recall};
    } else {
      picks[q] = {unseen.value_or(0), std::nullopt};
    }
  }
  return picks;
}

ReviewBank compose_review_bank(const BankVariants& bank,
                               const std::array<ReviewPick, kQuestions>& picks) {
  ReviewBank out;
  out.bytes = bank_line(bank.title_line);
  const std::string separator = bank_line(std::string(40, '-'));
  for (size_t q = 0; q < kQuestions; ++q) {
    const auto& variants = bank.questions[q];
    // With three variants and index 1 picked, the order is 1, 0, 2 and variant_map gets 2, 1, 3.
    std::vector<int> order{picks[q].variant};
    for (int v = 0; v < static_cast<int>(variants.size()); ++v) {
      if (v != picks[q].variant) order.push_back(v);
    }
    for (int v : order) {
      for (const std::string& line : variants[static_cast<size_t>(v)].lines) {
        out.bytes += bank_line(line);
      }
      out.bytes += separator;
      out.variant_map[q].push_back(v + 1);
    }
  }
  return out;
}

}  // namespace record

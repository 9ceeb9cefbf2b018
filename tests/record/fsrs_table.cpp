// Prints, for each review sequence of a table (JSON: name, reviews as [days since the previous
// review, rating], recall_after in days), the memory state after every review and the predicted
// recall at each of the later times, as JSON: what tests/record/fsrs_check.js compares with
// ts-fsrs.
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

#include "host/record/fsrs.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fsrs_table SEQUENCES.json\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  const nlohmann::json table = nlohmann::json::parse(in);
  nlohmann::json out = nlohmann::json::array();
  for (const auto& sequence : table) {
    nlohmann::json steps = nlohmann::json::array();
    record::fsrs::MemoryState state;
    bool first = true;
    for (const auto& review : sequence["reviews"]) {
      const double days = review[0].get<double>();
      const auto rating = static_cast<record::fsrs::Rating>(review[1].get<int>());
      state =
          first ? record::fsrs::first_state(rating) : record::fsrs::next_state(state, days, rating);
      first = false;
      steps.push_back({{"stability", state.stability}, {"difficulty", state.difficulty}});
    }
    nlohmann::json recall = nlohmann::json::array();
    for (const auto& days : sequence["recall_after"]) {
      recall.push_back(record::fsrs::retrievability(days.get<double>(), state.stability));
    }
    out.push_back({{"name", sequence["name"]}, {"steps", steps}, {"recall", recall}});
  }
  std::cout << out.dump(1) << '\n';
  return 0;
}

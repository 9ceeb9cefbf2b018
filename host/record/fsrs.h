// The FSRS memory model, version 6, with its published default parameters: how well a learner
// still recalls an item, and how a review changes the item's stability and difficulty.
#pragma once

#include <array>

namespace record::fsrs {

// The 21 default weights of FSRS-6 (w0 to w20; w20 is the forgetting curve's decay).
inline constexpr std::array<double, 21> kDefaultWeights = {
    0.212,  1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194, 0.001,  1.8722, 0.1666, 0.796,
    1.4835, 0.0614, 0.2629, 1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542};

enum class Rating { again = 1, hard = 2, good = 3, easy = 4 };

struct MemoryState {
  double stability = 0;   // days until recall falls to 90 %
  double difficulty = 0;  // 1 (easy) to 10 (hard)
};

// Predicted recall after elapsed_days (0 or more) with this stability.
double retrievability(double elapsed_days, double stability);

// The state after an item's first review.
MemoryState first_state(Rating rating);

// The state after a review elapsed_days after the previous one; a review on the same day
// (elapsed_days 0) changes stability by the short-term rule.
MemoryState next_state(const MemoryState& state, double elapsed_days, Rating rating);

}  // namespace record::fsrs

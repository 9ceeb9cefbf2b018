/*
 * Computes a learner's memory state from review ratings. A first review sets stability and
 * difficulty from the rating alone; later ones derive both from the previous state, with separate
 * stability rules for same-day reviews, lapses and successful recall. Stability is used as a
 * divisor, so the state passed on must have a positive one, as first_state gives.
 */
#include "host/record/fsrs.h"

#include <algorithm>
#include <cmath>

namespace record::fsrs {

namespace {

constexpr const std::array<double, 21>& w = kDefaultWeights;
constexpr double kMinStability = 0.001;
constexpr double kMaxStability = 36500;

double grade(Rating rating) {
  return static_cast<double>(static_cast<int>(rating));
}

// The curve's factor, chosen so that recall is 90 % when elapsed time equals the stability.
double decay_factor() {
  // With w[20] = 0.1542 this is about 0.98, and 1.98 to the power -0.1542 gives back 0.9.
  return std::pow(0.9, -1.0 / w[20]) - 1.0;
}

// Left unclamped: Easy gives about -4.77, which first_state raises to 1 but next_difficulty uses
// as it is.
double initial_difficulty(double g) {
  return w[4] - std::exp(w[5] * (g - 1.0)) + 1.0;
}

double clamp_stability(double s) {
  return std::clamp(s, kMinStability, kMaxStability);
}

double next_difficulty(double d, double g) {
  const double delta = -w[6] * (g - 3.0);
  // Steps shrink as d nears 10. For d = 5 and Again, delta is 6.04 and damped about 8.35; Good has
  // delta 0.
  const double damped = d + delta * (10.0 - d) / 9.0;
  // Mean reversion towards the initial difficulty of an Easy first review.
  const double reverted = w[7] * initial_difficulty(4.0) + (1.0 - w[7]) * damped;
  return std::clamp(reverted, 1.0, 10.0);
}

double recall_stability(double d, double s, double r, Rating rating) {
  const double hard_penalty = rating == Rating::hard ? w[15] : 1.0;
  const double easy_bonus = rating == Rating::easy ? w[16] : 1.0;
  // The Hard and Easy factors scale the growth, not the stability itself, so Hard slows the gain
  // without turning it into a loss.
  const double growth = std::exp(w[8]) * (11.0 - d) * std::pow(s, -w[9]) *
                        (std::exp(w[10] * (1.0 - r)) - 1.0) * hard_penalty * easy_bonus;
  return clamp_stability(s * (1.0 + growth));
}

double forget_stability(double d, double s, double r) {
  const double after = clamp_stability(
      w[11] * std::pow(d, -w[12]) * (std::pow(s + 1.0, w[13]) - 1.0) * std::exp(w[14] * (1.0 - r)));
  // A lapse never leaves the item more stable than the short-term floor allows.
  const double floor = s / std::exp(w[17] * w[18]);
  // Despite its name, floor acts as an upper limit here: a stability of 10 days falls to at most
  // about 9.5.
  return std::min(std::max(floor, kMinStability), after);
}

double short_term_stability(double s, double g) {
  double growth = std::pow(s, -w[19]) * std::exp(w[17] * (g - 3.0 + w[18]));
  // Only Again may lower stability on the same day. Good at 10 days computes a growth of about
  // 0.90, which is raised to 1.
  if (g >= 2.0) growth = std::max(growth, 1.0);
  return clamp_stability(s * growth);
}

}  // namespace

double retrievability(double elapsed_days, double stability) {
  return std::pow(1.0 + decay_factor() * std::max(elapsed_days, 0.0) / stability, -w[20]);
}

MemoryState first_state(Rating rating) {
  const double g = grade(rating);
  // Grades start at 1 and weights at 0, so Good (3) takes w[2], 2.3065 days.
  return {std::max(w[static_cast<size_t>(g) - 1], 0.1),
          std::clamp(initial_difficulty(g), 1.0, 10.0)};
}

MemoryState next_state(const MemoryState& state, double elapsed_days, Rating rating) {
  const double g = grade(rating);
  const double d = state.difficulty;
  const double s = state.stability;
  MemoryState next;
  // With no time elapsed recall is 1, and the growth in recall_stability would be zero, so
  // same-day reviews need their own rule.
  if (elapsed_days <= 0) {
    next.stability = short_term_stability(s, g);
  } else {
    const double r = retrievability(elapsed_days, s);
    next.stability =
        rating == Rating::again ? forget_stability(d, s, r) : recall_stability(d, s, r, rating);
  }
  // Uses the difficulty from before the review, as the stability rules above do.
  next.difficulty = next_difficulty(d, g);
  return next;
}

}  // namespace record::fsrs

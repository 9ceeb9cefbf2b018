// The practice set number: 0 selects examination mode (a random variant per question), n from 1
// on selects practice set n (variant n of every question, or its last variant). Carried from
// paper to paper; set by /Q and by the mode keys of the answer entry.
#pragma once

#include <cstdint>

using PracticeSet = int16_t;

inline constexpr PracticeSet kExaminationMode = 0;
inline constexpr PracticeSet kLastPracticeSet = 32;

extern PracticeSet practice_set;

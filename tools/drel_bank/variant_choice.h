// Which variant the drill shows for a question, and the text lines it shows of it.
#pragma once

#include <string>
#include <vector>

#include "tools/drel_bank/bank_check.h"

namespace drel_bank {

// Practice set n (1 or more) shows variant n - 1, or the question's last variant when it has
// fewer than n. Returns the variant index, -1 when the question has no variant.
int practice_set_variant(const BankIndex& index, int question_index, int set);

// The number that the drill reads from the digits of /Qdigits: its C library's int has 16 bits,
// so the value wraps modulo 65536 into -32768..32767 ("65537" is 1, "40000" -25536). Practice
// set n for n of 1 or more; 0 or less is examination mode.
int drill_practice_set(const std::string& digits);

// The text lines the drill shows for a variant: the lines after its header, line count - 1 of
// them and at most 17, each cut at 40 bytes (Shift-JIS).
std::vector<std::string> shown_text(const CheckResult& bank, int question_index, int variant);

// The drill's mode label for a practice set: "【 練習Ａ 】" for set 1 onward, in UTF-8; sets
// beyond Ｚ have no letter and are shown by number.
std::string practice_set_label(int set);

}  // namespace drel_bank

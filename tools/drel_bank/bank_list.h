// The whole of a bank at a glance: per question its variants, the answer of each and the first
// line of each, so that gaps and patterns show.
#pragma once

#include <string>

#include "tools/drel_bank/bank_check.h"
#include "tools/drel_bank/diagnostic.h"

namespace drel_bank {

std::string bank_list(const CheckResult& bank, Language language);

}  // namespace drel_bank

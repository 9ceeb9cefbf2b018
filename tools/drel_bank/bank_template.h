// The source that "drel-bank new" writes: all 24 questions with one variant each, ready to be
// filled in, with the layout explained in comment lines. It builds as it is.
#pragma once

#include <string>

#include "tools/drel_bank/diagnostic.h"

namespace drel_bank {

std::string bank_template(Language language);

}  // namespace drel_bank

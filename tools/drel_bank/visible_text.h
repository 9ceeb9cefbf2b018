// Text from a file made safe for a terminal: the ground floor's one rule
// (base/charset/visible_text.h), under the name drel-bank's files use.
#pragma once

#include "base/charset/visible_text.h"

namespace drel_bank {

using charset::visible_text;

}  // namespace drel_bank

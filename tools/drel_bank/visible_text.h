// Text from a file made safe for a terminal: no byte of it can act as a control.
#pragma once

#include <string>
#include <string_view>

namespace drel_bank {

// UTF-8 text with every C0 control and DEL shown as its control picture (U+2400-U+2421), every
// C1 control (U+0080-U+009F) and every byte that is not well-formed UTF-8 as U+FFFD; the rest
// unchanged.
std::string visible_text(std::string_view utf8);

}  // namespace drel_bank

#include "host/app/dos_text.h"

#include "base/charset/charset.h"
#include "host/frontend/messages.h"

namespace host {

bool to_dos_text(const std::string& text, const std::string& what, std::string& out,
                 std::string& error) {
  switch (charset::utf8_to_sjis(text, out)) {
    case charset::SjisConversion::converted:
      return true;
    case charset::SjisConversion::not_utf8:
      out = text;
      return true;
    case charset::SjisConversion::no_form:
      break;
  }
  error = format_message(tr("%s '%s' holds a character that MS-DOS (Shift-JIS) cannot write"),
                         what.c_str(), text.c_str());
  return false;
}

}  // namespace host

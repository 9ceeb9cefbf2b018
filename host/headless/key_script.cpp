/*
 * Splits a script at its commas and turns each token into a step, trying a single character,
 * `dump`, a hex code and a key name in that order. The first bad token ends the parse with `error`
 * set and the earlier steps still in the result, so callers check `error` before using them.
 */
#include "host/headless/key_script.h"

#include <cctype>

#include "host/frontend/key_table.h"
#include "host/frontend/messages.h"

namespace host {

namespace {

// The result is a view into the caller's text. The casts matter because isspace() is undefined for
// negative char values.
std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

bool parse_hex_code(std::string_view token, uint16_t& code) {
  // Exactly four hex digits must follow the prefix, so the value always fits 16 bits; "0x1B" is
  // refused and has to be written "0x001B" (1 * 16 + 11 = 27).
  if (token.size() != 6 || token[0] != '0' || (token[1] != 'x' && token[1] != 'X')) return false;
  unsigned value = 0;
  for (char c : token.substr(2)) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    value = value * 16 + static_cast<unsigned>(std::isdigit(static_cast<unsigned char>(c))
                                                   ? c - '0'
                                                   : std::tolower(c) - 'a' + 10);
  }
  code = static_cast<uint16_t>(value);
  return true;
}

bool is_dump(std::string_view token) {
  if (token.size() != 4) return false;
  for (size_t i = 0; i < 4; ++i) {
    // Lowering only the token suffices, the literal being lower case: "DUMP" matches.
    if (std::tolower(static_cast<unsigned char>(token[i])) != "dump"[i]) return false;
  }
  return true;
}

}  // namespace

KeyScript parse_key_script(std::string_view text) {
  KeyScript script;
  // A blank script is sound and has no steps; without this return the loop would report key 1 as
  // empty.
  if (trim(text).empty()) return script;
  size_t start = 0;
  int index = 0;
  while (true) {
    size_t comma = text.find(',', start);
    std::string_view raw =
        text.substr(start, comma == std::string_view::npos ? text.npos : comma - start);
    std::string_view token = trim(raw);
    ++index;
    ScriptStep step;
    uint16_t code = 0;
    // Catches doubled and trailing commas: in both "a,,b" and "a," key 2 is empty, counting from
    // 1.
    if (token.empty()) {
      script.error = format_message(tr("key %d of the script is empty"), static_cast<int>(index));
      return script;
    }
    // Covers 0x21 to 0x7E, so "5" is the character and not a code. A comma can never arrive here,
    // as it has already split the text.
    if (token.size() == 1 && static_cast<unsigned char>(token[0]) > 0x20 &&
        static_cast<unsigned char>(token[0]) < 0x7F) {
      std::optional<KeyCode> key = key_for_char(token[0]);
      if (!key) {
        // Built up in steps: GCC 12 at -O3 takes "'" + std::string for an overlapping copy.
        script.error = std::string(1, '\'') + std::string(token);
        script.error += "' is no key of the PC-9801 keyboard";
        return script;
      }
      step.key_code = *key;
    } else if (is_dump(token)) {
      step.dump = true;
    } else if (parse_hex_code(token, code)) {
      step.key_code = code;
    } else if (std::optional<KeyCode> key = key_for_name(token)) {
      step.key_code = *key;
    } else {
      script.error =
          format_message(tr("unknown key '%s' in the key script"), std::string(token).c_str());
      return script;
    }
    script.steps.push_back(step);
    // Tested after the token is stored, so the text behind the last comma is parsed too.
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return script;
}

}  // namespace host

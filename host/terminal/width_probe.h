// How the terminal draws the ambiguous-width characters of the sheet (□ ■ ─ │ and their kin):
// one cell wide, as in most Western setups, or two, as in CJK ones. Asked at start-up by drawing
// them at the top left and asking where the cursor stands (a cursor position report); a terminal
// that does not answer in time leaves it unknown, and the screen writer keeps placing every such
// character on its own.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace host {

enum class AmbiguousWidth { unknown, narrow, wide };

// The characters asked about, and the bytes that ask: each drawn at row 1, column 1 and followed
// by a cursor position request.
extern const char* const kProbedCharacters[2];
std::string width_probe_request();

// Takes the cursor position reports ("ESC [ row ; col R") out of `input`: their columns in
// `columns`, every other byte (keys typed meanwhile) appended to `rest`.
void take_cursor_reports(std::string_view input, std::vector<int>& columns, std::string& rest);

// The width the reports' columns tell: every probed character left the cursor in column 2
// (narrow) or 3 (wide); anything else, or too few reports, is unknown.
AmbiguousWidth width_from_reports(const std::vector<int>& columns);

// Asks the terminal on standard input and output (which must be raw), waiting up to
// `timeout_ms` for the answers; the keys typed meanwhile go to `rest`.
AmbiguousWidth probe_ambiguous_width(int timeout_ms, std::string& rest);

// Bytes read after the probe (while the terminal was asked something else) may still hold its
// reports, which a terminal sends in order before any later answer: they are taken out (never
// keys) and tell the width when the probe's own wait could not (`width` unknown). The other
// bytes are appended to `rest`.
AmbiguousWidth width_with_late_reports(AmbiguousWidth width, std::string_view later,
                                       std::string& rest);

}  // namespace host

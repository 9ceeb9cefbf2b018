/*
 * Finds out how many cells the terminal gives two test characters by drawing each at the top left
 * and asking where the cursor then stands. The probe writes the request, then gathers input until
 * both reports are in, the time is up or reading fails. One parser splits the input into report
 * columns and other bytes, and one rule turns columns into a width; bytes read after the probe go
 * through the same two steps.
 */
#include "host/terminal/width_probe.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace host {

namespace {

constexpr size_t kLongestWait = 64 * 1024;

}  // namespace

const char* const kProbedCharacters[2] = {"\u25A1", "\u2500"};  // □ ─

std::string width_probe_request() {
  std::string out;
  for (const char* ch : kProbedCharacters) {
    out += "\x1b[H";
    out += ch;
    out += "\x1b[6n";
  }
  return out;
}

void take_cursor_reports(std::string_view input, std::vector<int>& columns, std::string& rest) {
  size_t i = 0;
  while (i < input.size()) {
    if (input[i] == '\x1b' && i + 1 < input.size() && input[i + 1] == '[') {
      // ESC [ digits ; digits R
      size_t j = i + 2;
      int row = 0, col = 0, digits_row = 0, digits_col = 0;
      // Four digits at most keep the number far from overflow; a fifth digit stands where ';' or
      // 'R' must be, so the sequence is no report and its bytes go to `rest`.
      while (j < input.size() && input[j] >= '0' && input[j] <= '9' && digits_row < 4) {
        row = row * 10 + (input[j++] - '0');
        ++digits_row;
      }
      if (digits_row > 0 && j < input.size() && input[j] == ';') {
        ++j;
        while (j < input.size() && input[j] >= '0' && input[j] <= '9' && digits_col < 4) {
          col = col * 10 + (input[j++] - '0');
          ++digits_col;
        }
        if (digits_col > 0 && j < input.size() && input[j] == 'R') {
          columns.push_back(col);
          i = j + 1;
          continue;
        }
      }
    }
    // Only one byte is passed on before matching starts again, so a broken or unfinished report
    // lands in `rest` whole and a real one right behind it is still found.
    rest += input[i++];
  }
}

AmbiguousWidth width_from_reports(const std::vector<int>& columns) {
  const size_t n = sizeof kProbedCharacters / sizeof kProbedCharacters[0];
  if (columns.size() < n) return AmbiguousWidth::unknown;
  bool narrow = true, wide = true;
  for (size_t i = 0; i < n; ++i) {
    // Columns count from 1 and each character is drawn in column 1: {2, 2} is narrow, {3, 3} wide,
    // {2, 3} unknown. Reports past the first two are ignored.
    narrow = narrow && columns[i] == 2;
    wide = wide && columns[i] == 3;
  }
  return narrow ? AmbiguousWidth::narrow : wide ? AmbiguousWidth::wide : AmbiguousWidth::unknown;
}

AmbiguousWidth width_with_late_reports(AmbiguousWidth width, std::string_view later,
                                       std::string& rest) {
  std::vector<int> columns;
  take_cursor_reports(later, columns, rest);
  return width == AmbiguousWidth::unknown ? width_from_reports(columns) : width;
}

AmbiguousWidth probe_ambiguous_width(int timeout_ms, std::string& rest) {
  const std::string request = width_probe_request();
  size_t written = 0;
  while (written < request.size()) {
    const ssize_t w = write(STDOUT_FILENO, request.data() + written, request.size() - written);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return AmbiguousWidth::unknown;
    written += static_cast<size_t>(w);
  }
  const size_t wanted = sizeof kProbedCharacters / sizeof kProbedCharacters[0];
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  std::string input;
  std::vector<int> columns;
  while (true) {
    // All input so far is parsed afresh each round, which joins a report split between two reads.
    // `rest` is therefore filled only on the way out, or keys would be added twice.
    columns.clear();
    std::string others;
    take_cursor_reports(input, columns, others);
    if (columns.size() >= wanted) {
      rest += others;
      return width_from_reports(columns);
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    pollfd in{STDIN_FILENO, POLLIN, 0};
    // The check on `left` comes first because poll takes a negative timeout as no limit.
    if (left <= 0 || poll(&in, 1, static_cast<int>(left)) <= 0 || !(in.revents & POLLIN)) {
      rest += others;
      return AmbiguousWidth::unknown;
    }
    char buffer[256];
    const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) {
      rest += others;
      return AmbiguousWidth::unknown;
    }
    input.append(buffer, static_cast<size_t>(n));
    // A terminal that floods the wait is not answering it: what came is left for the keyboard
    // (whose parser drops what is an answer).
    if (input.size() > kLongestWait) {
      take_cursor_reports(input, columns, rest);
      return AmbiguousWidth::unknown;
    }
  }
}

}  // namespace host

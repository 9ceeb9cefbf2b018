#include "host/record/paper_record.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>

namespace record {

namespace {

using nlohmann::json;

json optional_int(const std::optional<int>& v) {
  return v ? json(*v) : json(nullptr);
}

bool in_range(const json& v, int lo, int hi) {
  return v.is_number_integer() && v.get<int64_t>() >= lo && v.get<int64_t>() <= hi;
}

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
int64_t days_from_civil(int64_t y, int64_t m, int64_t d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

bool digits(std::string_view text, size_t at, size_t count, int& value) {
  if (at + count > text.size()) return false;
  value = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

}  // namespace

std::string to_json_line(const PaperRecord& paper) {
  json questions = json::array();
  for (const QuestionRecord& q : paper.questions) {
    questions.push_back({{"number", q.number},
                         {"variant", optional_int(q.variant)},
                         {"variant_id", q.variant_id ? json(*q.variant_id) : json(nullptr)},
                         {"chosen", q.chosen},
                         {"correct", q.correct},
                         {"right", q.right},
                         {"revealed", q.revealed}});
  }
  const json line = {{"format", kFormatVersion},
                     {"time", paper.time},
                     {"bank", {{"path", paper.bank_path}, {"title", paper.bank_title}}},
                     {"mode", paper.mode},
                     {"paper", paper.paper},
                     {"frontend", paper.frontend},
                     {"review", paper.review},
                     {"questions", questions},
                     {"regulations", paper.regulations},
                     {"engineering", paper.engineering},
                     {"passed", paper.passed}};
  return line.dump(-1, ' ', false, json::error_handler_t::replace) + '\n';
}

std::optional<PaperRecord> parse_record(std::string_view line, std::string* why) {
  auto fail = [&](const char* reason) -> std::optional<PaperRecord> {
    if (why) *why = reason;
    return std::nullopt;
  };
  const json j = json::parse(line.begin(), line.end(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
  PaperRecord paper;
  const auto time = j.find("time");
  if (time == j.end() || !time->is_string()) return fail("no time");
  paper.time = time->get<std::string>();
  const std::optional<int64_t> unix_time = parse_iso_time(paper.time);
  if (!unix_time) return fail("the time is not ISO 8601 with an offset");
  paper.unix_time = *unix_time;
  const auto bank = j.find("bank");
  if (bank == j.end() || !bank->is_object() || !bank->contains("path") ||
      !(*bank)["path"].is_string()) {
    return fail("no bank path");
  }
  paper.bank_path = (*bank)["path"].get<std::string>();
  if (bank->contains("title") && (*bank)["title"].is_string()) {
    paper.bank_title = (*bank)["title"].get<std::string>();
  }
  if (!j.contains("mode") || !in_range(j["mode"], 0, 32767)) return fail("no mode");
  paper.mode = j["mode"].get<int>();
  if (!j.contains("paper") || !j["paper"].is_string()) return fail("no paper id");
  paper.paper = j["paper"].get<std::string>();
  if (j.contains("frontend") && j["frontend"].is_string()) {
    paper.frontend = j["frontend"].get<std::string>();
  }
  if (j.contains("review") && j["review"].is_boolean()) paper.review = j["review"].get<bool>();
  const auto questions = j.find("questions");
  if (questions == j.end() || !questions->is_array() || questions->size() != kQuestions) {
    return fail("not 24 questions");
  }
  for (size_t i = 0; i < kQuestions; ++i) {
    const json& q = (*questions)[i];
    QuestionRecord& out = paper.questions[i];
    if (!q.is_object() || !q.contains("number") ||
        !in_range(q["number"], static_cast<int>(i) + 1, static_cast<int>(i) + 1)) {
      return fail("a question out of order");
    }
    out.number = static_cast<int>(i) + 1;
    if (q.contains("variant") && in_range(q["variant"], 1, 32767)) {
      out.variant = q["variant"].get<int>();
    }
    if (q.contains("variant_id") && q["variant_id"].is_string()) {
      out.variant_id = q["variant_id"].get<std::string>();
    }
    if (!q.contains("chosen") || !in_range(q["chosen"], 0, 4) || !q.contains("correct") ||
        !in_range(q["correct"], 0, 4)) {
      return fail("a question without its answers");
    }
    out.chosen = q["chosen"].get<int>();
    out.correct = q["correct"].get<int>();
    out.right = q.value("right", false);
    out.revealed = q.value("revealed", false);
  }
  if (!j.contains("regulations") || !in_range(j["regulations"], 0, 12) ||
      !j.contains("engineering") || !in_range(j["engineering"], 0, 12)) {
    return fail("no counts");
  }
  paper.regulations = j["regulations"].get<int>();
  paper.engineering = j["engineering"].get<int>();
  if (!j.contains("passed") || !j["passed"].is_boolean()) return fail("no verdict");
  paper.passed = j["passed"].get<bool>();
  return paper;
}

History parse_history(std::string_view text) {
  History history;
  size_t at = 0;
  int number = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
    std::string why;
    std::optional<PaperRecord> paper = parse_record(line, &why);
    if (paper) {
      history.records.push_back(std::move(*paper));
    } else {
      history.warnings.push_back("line " + std::to_string(number) + ": " + why);
    }
  }
  return history;
}

bool read_history_file(const std::string& path, History& history, std::string* error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) {
      history = {};
      return true;
    }
    if (error) *error = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      if (error) *error = "cannot read " + path + ": " + std::strerror(errno);
      ::close(fd);
      return false;
    }
    if (got == 0) break;
    text.append(buffer, static_cast<size_t>(got));
  }
  ::close(fd);
  history = parse_history(text);
  return true;
}

std::optional<int64_t> parse_iso_time(std::string_view text) {
  int year, month, day, hour, minute, second;
  if (!digits(text, 0, 4, year) || text.size() < 19 || text[4] != '-' ||
      !digits(text, 5, 2, month) || text[7] != '-' || !digits(text, 8, 2, day) ||
      (text[10] != 'T' && text[10] != ' ') || !digits(text, 11, 2, hour) || text[13] != ':' ||
      !digits(text, 14, 2, minute) || text[16] != ':' || !digits(text, 17, 2, second)) {
    return std::nullopt;
  }
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60) {
    return std::nullopt;
  }
  size_t at = 19;
  if (at < text.size() && text[at] == '.') {
    ++at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
  }
  int offset = 0;
  if (at < text.size() && text[at] == 'Z') {
    ++at;
  } else if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    int oh, om;
    if (!digits(text, at + 1, 2, oh) || at + 3 >= text.size() || text[at + 3] != ':' ||
        !digits(text, at + 4, 2, om) || oh > 23 || om > 59) {
      return std::nullopt;
    }
    offset = (text[at] == '+' ? 1 : -1) * (oh * 3600 + om * 60);
    at += 6;
  } else {
    return std::nullopt;
  }
  if (at != text.size()) return std::nullopt;
  return days_from_civil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second - offset;
}

std::string format_iso_time(int64_t unix_time) {
  const time_t t = static_cast<time_t>(unix_time);
  struct tm local {};
  localtime_r(&t, &local);
  char text[64];
  const long offset = local.tm_gmtoff;
  const int minutes = static_cast<int>(((offset < 0 ? -offset : offset) / 60) % (24 * 60));
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                offset < 0 ? '-' : '+', minutes / 60, minutes % 60);
  return text;
}

}  // namespace record

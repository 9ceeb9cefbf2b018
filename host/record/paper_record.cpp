/*
 * Turns a marked paper into one JSON line and reads such lines back. Reading sends parser events
 * to a single reader object, which tracks its place by nesting depth, fills the record and keeps
 * the first fault; parse_record then checks that the required fields arrived and derives the
 * instant from the time text. parse_history does this line by line and turns a bad line into a
 * warning, and read_history_file supplies the text from a mapping or from plain reads. Both JSON
 * parsers drive the same reader, so a rule for a valid line is changed in one place.
 */
#include "host/record/paper_record.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>

#ifdef DREL_SIMDJSON
#include <simdjson.h>
#endif

namespace record {

namespace {

using nlohmann::json;

json optional_int(const std::optional<int>& v) {
  return v ? json(*v) : json(nullptr);
}

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
int64_t days_from_civil(int64_t y, int64_t m, int64_t d) {
  // January and February count as months of the year before, which puts the leap day at the end of
  // the counted year. 1970-01-01 is worked on as year 1969.
  y -= m <= 2;
  // An era is 400 years. Taking 399 from a negative year makes the division round down, so yoe
  // stays within 0 to 399. Year 1969 gives era 4 and yoe 369.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // Days since 1 March: the month is renumbered so that March is 0 and January 10, and (153 *
  // month + 2) / 5 sums the month lengths. For 1 January this gives 306.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 1970-01-01, era 4 gives 584388 and doe is 135080; their sum less 719468 is 0, the epoch.
  return era * 146097 + doe - 719468;
}

// Reads exactly count decimal digits. The length is checked before any character is read, so a
// caller may pass a position near or past the end. After false, value may hold a partial number
// and must not be used.
bool digits(std::string_view text, size_t at, size_t count, int& value) {
  if (at + count > text.size()) return false;
  value = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

// The record read event by event (nlohmann-json's SAX interface, or a simdjson document walked
// as the same events) straight into its fields, each key known by a code of its own.
class RecordReader {
 public:
  PaperRecord paper;
  const char* why = nullptr;  // the first fault

  // The fields that must be there.
  bool time = false, bank_path = false, mode = false, id = false, regulations = false,
       engineering = false, passed = false;
  // Indexed by position in the array. Number is bit 1, chosen 2 and correct 4; parse_record wants
  // all three for every question.
  std::array<uint8_t, kQuestions> question_fields{};  // bits: number, chosen, correct
  // Question objects that have closed, counted in end_object.
  int questions = 0;

  bool null() { return scalar(Value{}); }
  bool boolean(bool b) { return scalar(Value{Value::boolean, b, 0, {}}); }
  bool number_integer(int64_t n) { return scalar(Value{Value::integer, false, n, {}}); }
  bool number_unsigned(uint64_t n) {
    // A number above INT64_MAX gets the kind other, so in_range refuses it whatever the cast below
    // makes of it.
    return scalar(Value{n > static_cast<uint64_t>(INT64_MAX) ? Value::other : Value::integer,
                        false,
                        static_cast<int64_t>(n),
                        {}});
  }
  bool number_float(double, const std::string&) {
    // A number written as a float is no integer here: "chosen": 3.0 refuses the line.
    return scalar(Value{Value::other, false, 0, {}});
  }
  bool string(std::string& s) { return text(s); }
  bool text(std::string_view s) { return scalar(Value{Value::text, false, 0, s}); }
  bool binary(nlohmann::json::binary_t&) { return scalar(Value{Value::other, false, 0, {}}); }
  bool start_object(size_t) { return container(true); }
  bool end_object() {
    // Tested before the depth drops: the root object is level 1, the questions array 2, and one
    // question 3.
    if (depth_ == 3 && stack_[0].key == Key::questions) ++questions;
    --depth_;
    return true;
  }
  bool start_array(size_t) { return container(false); }
  bool end_array() {
    --depth_;
    return true;
  }
  bool key(std::string& k) { return field(k); }
  bool field(std::string_view k) {
    // The key is kept in the frame of the innermost open object until the next key replaces it;
    // the value that follows looks it up there. Keys deeper than kDepth are dropped, since no
    // frame exists for them.
    if (depth_ <= kDepth) stack_[depth_ - 1].key = code_of(k);
    return true;
  }
  bool parse_error(size_t, const std::string&, const nlohmann::detail::exception&) {
    // A fault the reader has already noted stays, because fail keeps the first reason.
    return fail("not a JSON object");
  }

 private:
  enum class Key : uint8_t {
    // Any key not in the table. Values under it are skipped, so a line with additional fields is
    // still read.
    other,
    time,
    bank,
    mode,
    paper,
    frontend,
    review,
    questions,
    regulations,
    engineering,
    passed,
    path,
    title,
    number,
    variant,
    variant_id,
    chosen,
    correct,
    right,
    revealed,
  };
  struct Value {
    enum Kind { null_value, boolean, integer, text, other } kind = null_value;
    bool b = false;
    int64_t i = 0;
    // A view of the parser's own text, good during the event alone; the field functions copy it
    // into strings at once.
    std::string_view s;
  };
  struct Frame {
    bool object = false;
    Key key = Key::other;
    int elements = 0;  // of an array: how many have begun
  };
  static constexpr int kDepth = 3;  // deeper levels are inside fields this reader skips
  // Frame 0 is the root object, frame 1 the bank object or the questions array, frame 2 one
  // question. depth_ counts every open level, including those past kDepth that have no frame.
  std::array<Frame, kDepth> stack_{};
  int depth_ = 0;

  static Key code_of(std::string_view k) {
    static constexpr std::pair<std::string_view, Key> kKeys[] = {
        {"time", Key::time},
        {"bank", Key::bank},
        {"mode", Key::mode},
        {"paper", Key::paper},
        {"frontend", Key::frontend},
        {"review", Key::review},
        {"questions", Key::questions},
        {"regulations", Key::regulations},
        {"engineering", Key::engineering},
        {"passed", Key::passed},
        {"path", Key::path},
        {"title", Key::title},
        {"number", Key::number},
        {"variant", Key::variant},
        {"variant_id", Key::variant_id},
        {"chosen", Key::chosen},
        {"correct", Key::correct},
        {"right", Key::right},
        {"revealed", Key::revealed},
    };
    // By length and first letter before the bytes: this runs for every field of every line.
    for (const auto& [name, code] : kKeys) {
      // The length test has to come first: it rules out an empty key before k[0] is read.
      if (name.size() == k.size() && name[0] == k[0] && name == k) return code;
    }
    return Key::other;
  }

  bool fail(const char* reason) {
    // Later faults do not replace the first. The false returned here goes back through the event
    // to the parser or walk, which stops.
    if (!why) why = reason;
    return false;
  }
  // A value begins: counted when it is an element of an array.
  void element() {
    if (depth_ > 0 && depth_ <= kDepth && !stack_[depth_ - 1].object) {
      ++stack_[depth_ - 1].elements;
    }
  }
  bool container(bool object) {
    // Must run before the new frame is pushed, because the element is counted in the array that
    // holds it.
    element();
    if (depth_ == 0 && !object) return fail("not a JSON object");
    if (depth_ >= 1 && depth_ <= kDepth) {
      const Key top = stack_[0].key;
      const Key here = stack_[depth_ - 1].key;
      if (depth_ == 1 && top == Key::bank && !object) return fail("no bank path");
      if (depth_ == 1 && top == Key::questions && object) return fail("not 24 questions");
      // Bank must be an object and questions an array, as tested above. The other known keys take
      // a plain value, so a container there is refused, while one under an unknown key is entered
      // and skipped.
      if (depth_ == 1 && top != Key::bank && top != Key::questions && top != Key::other) {
        return fail(misplaced(top));
      }
      if (depth_ == 2 && top == Key::questions && !object)
        return fail("a question is not an object");
      // A container as the path is refused, but one as the title is passed over and leaves the
      // title empty.
      if (depth_ == 2 && top == Key::bank && here == Key::path) return fail("no bank path");
      if (depth_ == 3 && top == Key::questions && here != Key::other) {
        return fail("a question without its answers");
      }
    }
    // A fresh frame clears the key and count left by an earlier container at this level; without
    // it, question 2 would begin with the last key of question 1. The depth rises even when no
    // frame is stored, so that the matching end event brings it back.
    if (depth_ < kDepth) stack_[depth_] = Frame{object, Key::other, 0};
    ++depth_;
    return true;
  }
  // Gives a container in the wrong place the same reason as a wrong plain value or a missing field
  // would get.
  static const char* misplaced(Key k) {
    switch (k) {
      case Key::time:
        return "no time";
      case Key::mode:
        return "no mode";
      case Key::paper:
        return "no paper id";
      case Key::regulations:
      case Key::engineering:
        return "no counts";
      case Key::passed:
        return "no verdict";
      default:
        return "not a JSON object";
    }
  }
  static bool in_range(const Value& v, int64_t lo, int64_t hi) {
    return v.kind == Value::integer && v.i >= lo && v.i <= hi;
  }

  // Sends a plain value to the field it belongs to, judged by depth and the keys on the stack.
  bool scalar(const Value& v) {
    element();
    // The whole line is a bare value, such as 5 or null.
    if (depth_ == 0) return fail("not a JSON object");
    if (depth_ > kDepth) return true;
    const Key top = stack_[0].key;
    if (depth_ == 1) return top_field(top, v);
    if (depth_ == 2 && top == Key::bank && stack_[1].object) return bank_field(stack_[1].key, v);
    if (depth_ == 2 && top == Key::questions) return fail("a question is not an object");
    if (depth_ == 3 && top == Key::questions && stack_[2].object) {
      // The count already includes the question being read, so its index is one less: within the
      // third object elements is 3 and the index 2.
      return question_field(stack_[1].elements - 1, stack_[2].key, v);
    }
    return true;  // inside a field this reader does not know
  }

  // A required field of the wrong type refuses the line; frontend and review of the wrong type are
  // ignored and keep their defaults. If a key is repeated, the last value stands.
  bool top_field(Key k, const Value& v) {
    switch (k) {
      case Key::time:
        if (v.kind != Value::text) return fail("no time");
        paper.time = v.s;
        time = true;
        break;
      case Key::bank:
        // Reached when bank is a plain value; an object goes through container instead. The
        // questions case below works the same way.
        return fail("no bank path");
      case Key::mode:
        if (!in_range(v, 0, 32767)) return fail("no mode");
        paper.mode = static_cast<int>(v.i);
        mode = true;
        break;
      case Key::paper:
        if (v.kind != Value::text) return fail("no paper id");
        paper.paper = v.s;
        id = true;
        break;
      case Key::frontend:
        if (v.kind == Value::text) paper.frontend = v.s;
        break;
      case Key::review:
        if (v.kind == Value::boolean) paper.review = v.b;
        break;
      case Key::questions:
        return fail("not 24 questions");
      case Key::regulations:
      case Key::engineering:
        if (!in_range(v, 0, 12)) return fail("no counts");
        (k == Key::regulations ? paper.regulations : paper.engineering) = static_cast<int>(v.i);
        (k == Key::regulations ? regulations : engineering) = true;
        break;
      case Key::passed:
        if (v.kind != Value::boolean) return fail("no verdict");
        paper.passed = v.b;
        passed = true;
        break;
      default:
        break;
    }
    return true;
  }

  bool bank_field(Key k, const Value& v) {
    if (k == Key::path) {
      if (v.kind != Value::text) return fail("no bank path");
      paper.bank_path = v.s;
      bank_path = true;
    } else if (k == Key::title && v.kind == Value::text) {
      paper.bank_title = v.s;
    }
    return true;
  }

  bool question_field(int index, Key k, const Value& v) {
    // Stops a 25th question before it could index past the arrays.
    if (index < 0 || index >= kQuestions) return fail("not 24 questions");
    QuestionRecord& q = paper.questions[static_cast<size_t>(index)];
    uint8_t& fields = question_fields[static_cast<size_t>(index)];
    switch (k) {
      case Key::number:
        // The range holds a single value, so a question's number must match its place: the element
        // at index 4 must say 5.
        if (!in_range(v, index + 1, index + 1)) return fail("a question out of order");
        q.number = index + 1;
        fields |= 1;
        break;
      case Key::variant:
        // Null or a number out of range leaves the variant unset and the line valid;
        // compute_progress passes over such a question.
        if (in_range(v, 1, 32767)) q.variant = static_cast<int>(v.i);
        break;
      case Key::variant_id:
        if (v.kind == Value::text) q.variant_id = std::string(v.s);
        break;
      case Key::chosen:
      case Key::correct:
        // 0 is accepted for both, as no answer chosen or no correct answer in the variant.
        if (!in_range(v, 0, 4)) return fail("a question without its answers");
        (k == Key::chosen ? q.chosen : q.correct) = static_cast<int>(v.i);
        fields |= k == Key::chosen ? 2 : 4;
        break;
      case Key::right:
        if (v.kind == Value::boolean) q.right = v.b;
        break;
      case Key::revealed:
        if (v.kind == Value::boolean) q.revealed = v.b;
        break;
      default:
        break;
    }
    return true;
  }
};

}  // namespace

std::string to_json_line(const PaperRecord& paper) {
  json questions = json::array();
  for (const QuestionRecord& q : paper.questions) {
    // An unset variant or id is written as null rather than left out, so every question has the
    // same keys.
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
  // Indent -1 keeps the object on one line, and JSON escapes line breaks inside strings, so the
  // '\n' added here is the sole one. The replace handler stops dump from throwing on text that is
  // not UTF-8.
  return line.dump(-1, ' ', false, json::error_handler_t::replace) + '\n';
}

#ifdef DREL_SIMDJSON
// simdjson's document of a line, walked as the same events: a history of 10,000 records reads
// in a fifth of the time nlohmann-json's own parser takes, which --progress needs to stay under
// a tenth of a second (the measurement is in tests/record/record_benchmark.cpp).
bool walk(const simdjson::dom::element& e, RecordReader& reader) {
  // The type tested here picks the getter, which is what makes value_unsafe valid in each case. A
  // false from the reader ends the whole walk.
  switch (e.type()) {
    case simdjson::dom::element_type::OBJECT: {
      const simdjson::dom::object object = e.get_object().value_unsafe();
      if (!reader.start_object(object.size())) return false;
      for (const auto field : object) {
        if (!reader.field(field.key) || !walk(field.value, reader)) return false;
      }
      return reader.end_object();
    }
    case simdjson::dom::element_type::ARRAY: {
      const simdjson::dom::array array = e.get_array().value_unsafe();
      if (!reader.start_array(array.size())) return false;
      for (const auto element : array) {
        if (!walk(element, reader)) return false;
      }
      return reader.end_array();
    }
    case simdjson::dom::element_type::INT64:
      return reader.number_integer(e.get_int64().value_unsafe());
    case simdjson::dom::element_type::UINT64:
      return reader.number_unsigned(e.get_uint64().value_unsafe());
    case simdjson::dom::element_type::DOUBLE:
      return reader.number_float(e.get_double().value_unsafe(), std::string());
    case simdjson::dom::element_type::STRING:
      return reader.text(e.get_string().value_unsafe());
    case simdjson::dom::element_type::BOOL:
      return reader.boolean(e.get_bool().value_unsafe());
    case simdjson::dom::element_type::NULL_VALUE:
      return reader.null();
  }
  return false;
}

bool read_events(std::string_view line, RecordReader& reader) {
  // One parser for each thread keeps its buffers from line to line. The document lives in the
  // parser and the next parse overwrites it, so nothing may keep a view of it after this call.
  static thread_local simdjson::dom::parser parser;
  simdjson::dom::element root;
  // No event has reached the reader at this point, so why is unset and parse_record supplies the
  // reason.
  if (parser.parse(line.data(), line.size()).get(root) != simdjson::SUCCESS) return false;
  return walk(root, reader);
}
#else
bool read_events(std::string_view line, RecordReader& reader) {
  // Events arrive while the text is still being parsed, so the reader may be partly filled when a
  // syntax error ends it.
  return nlohmann::json::sax_parse(line.begin(), line.end(), &reader);
}
#endif

// The events have refused values that are wrong; the checks here find what never came. The order
// decides which reason is given when several fields are missing.
std::optional<PaperRecord> parse_record(std::string_view line, std::string* why) {
  RecordReader reader;
  const bool parsed = read_events(line, reader);
  auto fail = [&](const char* reason) -> std::optional<PaperRecord> {
    // The reader's own reason is more exact and goes before the one passed in.
    if (why) *why = reader.why ? reader.why : reason;
    return std::nullopt;
  };
  if (!parsed || reader.why) return fail("not a JSON object");
  if (!reader.time) return fail("no time");
  const std::optional<int64_t> unix_time = parse_iso_time(reader.paper.time);
  if (!unix_time) return fail("the time is not ISO 8601 with an offset");
  reader.paper.unix_time = *unix_time;
  if (!reader.bank_path) return fail("no bank path");
  if (!reader.mode) return fail("no mode");
  if (!reader.id) return fail("no paper id");
  // Also catches an empty extra object, which closes without any value reaching question_field.
  if (reader.questions != kQuestions) return fail("not 24 questions");
  for (uint8_t fields : reader.question_fields) {
    if ((fields & 1) == 0) return fail("a question out of order");
    // 6 is the bits of chosen and correct together; both must be set.
    if ((fields & 6) != 6) return fail("a question without its answers");
  }
  if (!reader.regulations || !reader.engineering) return fail("no counts");
  if (!reader.passed) return fail("no verdict");
  return std::move(reader.paper);
}

History parse_history(std::string_view text) {
  History history;
  // There can be no more records than line breaks plus one, so the vector is allocated once.
  history.records.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
  size_t at = 0;
  int number = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    // After a last line without '\n' this lies past the end of the text, which ends the loop.
    at = end + 1;
    // Counted before blank lines are skipped, so the number in a warning is the line's place in
    // the file.
    ++number;
    // Accepts lines ended by "\r\n".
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
      // Clears whatever the caller's history held, so a missing file does not leave old records
      // behind.
      history = {};
      return true;
    }
    if (error) *error = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  // The error number is taken by value before close, which may change errno.
  auto failed = [&](int e) {
    if (error) *error = "cannot read " + path + ": " + std::strerror(e);
    ::close(fd);
    return false;
  };
  struct stat st {};
  if (::fstat(fd, &st) != 0) return failed(errno);
  // A regular file is mapped rather than copied: a long history reads without a second copy.
  if (S_ISREG(st.st_mode) && st.st_size > 0) {
    const size_t size = static_cast<size_t>(st.st_size);
    void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (mapped != MAP_FAILED) {
      // parse_history copies what it keeps into strings of its own, so the mapping can go right
      // after.
      history = parse_history(std::string_view(static_cast<const char*>(mapped), size));
      ::munmap(mapped, size);
      ::close(fd);
      return true;
    }
  }
  // Reached by a file that is not regular, by an empty one, since mmap refuses a length of 0, and
  // when mapping fails.
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    // A signal interrupted the read before any data came; try again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return failed(errno);
    if (got == 0) break;
    text.append(buffer, static_cast<size_t>(got));
  }
  ::close(fd);
  history = parse_history(text);
  return true;
}

std::optional<int64_t> parse_iso_time(std::string_view text) {
  int year, month, day, hour, minute, second;
  // The length test stands before the first index, and || stops at the first failure, so the fixed
  // positions up to 18 are there when read.
  if (!digits(text, 0, 4, year) || text.size() < 19 || text[4] != '-' ||
      !digits(text, 5, 2, month) || text[7] != '-' || !digits(text, 8, 2, day) ||
      (text[10] != 'T' && text[10] != ' ') || !digits(text, 11, 2, hour) || text[13] != ':' ||
      !digits(text, 14, 2, minute) || text[16] != ':' || !digits(text, 17, 2, second)) {
    return std::nullopt;
  }
  // Second 60 is let through for a leap second and counts as the first second of the next minute.
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60) {
    return std::nullopt;
  }
  size_t at = 19;
  if (at < text.size() && text[at] == '.') {
    // A fraction is skipped, so the result is cut to whole seconds.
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
    // Seconds east of UTC: +09:00 gives 32400 and -03:30 gives -12600.
    offset = (text[at] == '+' ? 1 : -1) * (oh * 3600 + om * 60);
    at += 6;
  } else {
    return std::nullopt;
  }
  // Anything after the zone makes the time malformed.
  if (at != text.size()) return std::nullopt;
  // Local time less its offset is UTC: 21:05:09+09:00 becomes 12:05:09.
  return days_from_civil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second - offset;
}

std::string format_iso_time(int64_t unix_time) {
  const time_t t = static_cast<time_t>(unix_time);
  struct tm local {};
  localtime_r(&t, &local);
  char text[64];
  const long offset = local.tm_gmtoff;
  // Taken from the size of the offset, since the sign is printed apart: -12600 seconds give 210
  // minutes, printed as -03:30. The remainder by a day keeps the hours to two digits.
  const int minutes = static_cast<int>(((offset < 0 ? -offset : offset) / 60) % (24 * 60));
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                offset < 0 ? '-' : '+', minutes / 60, minutes % 60);
  return text;
}

}  // namespace record

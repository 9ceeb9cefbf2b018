/*
 * Builds one JSON array of learning statements from marked papers. records_xapi settles a paper's
 * bank id first and derives the question ids from it, so that statements about the same bank share
 * a stem; it then adds the question statements and, after them, one for the whole paper.
 * parse_xapi_actor stands apart: it turns the option's text into the kind of actor that the
 * statements carry.
 */
#include "host/record/record_xapi.h"

#include <cstdio>
#include <nlohmann/json.hpp>

namespace record {

namespace {

using nlohmann::json;

constexpr char kVerbs[] = "http://adlnet.gov/expapi/verbs/";
constexpr char kInteraction[] = "http://adlnet.gov/expapi/activities/cmi.interaction";
constexpr char kAssessment[] = "http://adlnet.gov/expapi/activities/assessment";

bool starts_with(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// Every byte but the unreserved ones of RFC 3986 as %XX.
std::string percent_encoded(std::string_view text) {
  std::string out;
  // Taken as unsigned, so that bytes from 0x80 up print as two hex digits: "é" in UTF-8 gives
  // %C3%A9.
  for (unsigned char c : text) {
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                            (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

json verb(const char* name) {
  return {{"id", std::string(kVerbs) + name}, {"display", {{"en-US", name}}}};
}

json actor_json(const XapiActor& a) {
  // A mailbox takes precedence; home_page and name are used only without one.
  if (!a.mbox.empty()) return {{"objectType", "Agent"}, {"mbox", a.mbox}};
  return {{"objectType", "Agent"}, {"account", {{"homePage", a.home_page}, {"name", a.name}}}};
}

// The separator follows the kind of bank id, and the number is padded to two digits: question 3 of
// the bank "urn:x" is "urn:x:question:03".
std::string question_id(const std::string& bank, int number) {
  char n[8];
  std::snprintf(n, sizeof n, "%02d", number);
  return bank + (starts_with(bank, "urn:") ? ":question:" : "/question/") + n;
}

// The ids "1" to "4" have the same form as the response and the correct answer in records_xapi, so
// that the three can be matched as strings.
json choices() {
  json list = json::array();
  for (int a = 1; a <= 4; ++a) {
    list.push_back(
        {{"id", std::to_string(a)}, {"description", {{"en-US", "(" + std::to_string(a) + ")"}}}});
  }
  return list;
}

json context(const PaperRecord& p, const std::string& bank) {
  return {{"platform", "Drel (" + p.frontend + ")"},
          {"contextActivities",
           {{"parent", json::array({{{"id", bank}, {"objectType", "Activity"}}})}}}};
}

}  // namespace

std::optional<XapiActor> parse_xapi_actor(std::string_view text, std::string* why) {
  XapiActor actor;
  // The prefix settles the form: a mailto: text without something on both sides of its first @ is
  // refused, not tried as an account.
  if (starts_with(text, "mailto:")) {
    const std::string_view address = text.substr(7);
    const size_t at = address.find('@');
    if (at != std::string_view::npos && at > 0 && at + 1 < address.size()) {
      actor.mbox = std::string(text);
      return actor;
    }
  } else {
    // NAME@HOMEPAGE, the home page an http or https address: the last "@http" parts them, so
    // a name may hold an @ itself.
    const size_t at = text.rfind("@http");
    if (at != std::string_view::npos && at > 0) {
      const std::string_view home = text.substr(at + 1);
      // The search above also stops at text such as "@httpd", so the scheme is checked in full
      // here.
      if (starts_with(home, "http://") || starts_with(home, "https://")) {
        actor.name = std::string(text.substr(0, at));
        actor.home_page = std::string(home);
        return actor;
      }
    }
  }
  if (why) {
    *why =
        "--xapi-actor is mailto:ADDRESS or NAME@HOMEPAGE (an account: its name, then the "
        "system's http or https address)";
  }
  return std::nullopt;
}

std::string bank_activity_id(const PaperRecord& paper, const std::string& base) {
  if (!base.empty()) return base;
  return "urn:drel:bank:" + percent_encoded(paper.bank_title);
}

std::string records_xapi(const std::vector<PaperRecord>& papers, const XapiActor& actor,
                         const std::string& activity_base) {
  std::string out = "[";
  bool first = true;
  // The separator goes before each statement but the first, so no comma trails the last. Invalid
  // UTF-8 is replaced on output, where dump would otherwise throw.
  const auto add = [&](const json& statement) {
    out += first ? "\n" : ",\n";
    first = false;
    out += statement.dump(-1, ' ', false, json::error_handler_t::replace);
  };
  for (const PaperRecord& p : papers) {
    const std::string bank = bank_activity_id(p, activity_base);
    for (const QuestionRecord& q : p.questions) {
      json definition = {{"type", kInteraction},
                         {"name", {{"ja", "問" + std::to_string(q.number)}}},
                         {"interactionType", "choice"},
                         {"choices", choices()}};
      // With correct at 0 the pattern is left out, since "0" is not among the choices.
      if (q.correct)
        definition["correctResponsesPattern"] = json::array({std::to_string(q.correct)});
      json object = {{"objectType", "Activity"},
                     {"id", question_id(bank, q.number)},
                     {"definition", definition}};
      // A chosen of 0 likewise gives an empty response.
      json result = {{"success", q.right},
                     {"response", q.chosen ? std::to_string(q.chosen) : ""},
                     {"score", {{"raw", q.right ? 1 : 0}, {"min", 0}, {"max", 1}}}};
      add({{"actor", actor_json(actor)},
           {"verb", verb("answered")},
           {"object", object},
           {"result", result},
           {"context", context(p, bank)},
           {"timestamp", p.time}});
    }
    // Both subjects together: 10 and 8 right give a raw score of 18 and, out of 24 questions, a
    // scaled one of 0.75. The cast below keeps that division from being done in whole numbers.
    const int score = p.regulations + p.engineering;
    json object = {{"objectType", "Activity"},
                   {"id", bank},
                   {"definition", {{"type", kAssessment}, {"name", {{"ja", p.bank_title}}}}}};
    json result = {{"success", p.passed},
                   {"completion", true},
                   {"score",
                    {{"raw", score},
                     {"min", 0},
                     {"max", kQuestions},
                     {"scaled", static_cast<double>(score) / kQuestions}}}};
    json statement = {{"actor", actor_json(actor)},
                      {"verb", verb(p.passed ? "passed" : "failed")},
                      {"object", object},
                      {"result", result},
                      {"timestamp", p.time}};
    statement["context"] = {{"platform", "Drel (" + p.frontend + ")"}};
    add(statement);
  }
  // Without papers the result is "[]" and a line end.
  out += first ? "]\n" : "\n]\n";
  return out;
}

}  // namespace record

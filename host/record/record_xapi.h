// The record as xAPI 1.0.3 statements, for a school's learning record store: for every marked
// paper one "answered" statement per question and one "passed" or "failed" statement for the
// paper, with the ADL verbs, the learner as the actor, an activity per bank and per question,
// the result's score and success, and the record's time as the timestamp.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/record/paper_record.h"

namespace record {

// The learner: a mailbox ("mailto:learner@school.example") or an account on a system
// ("student42@https://lms.school.example": the name, then the system's home page).
struct XapiActor {
  std::string mbox;       // "mailto:…", or empty for an account
  std::string home_page;  // the account's
  std::string name;
};

// Reads --xapi-actor's value; nullopt with *why set when it is neither form.
std::optional<XapiActor> parse_xapi_actor(std::string_view text, std::string* why);

// The activity id of a bank: `base` when given (an IRI of the teacher's), else a URN made from
// the bank's title, the same on every learner's machine.
std::string bank_activity_id(const PaperRecord& paper, const std::string& base);

// The statements as one JSON array (what a learning record store's statements resource takes),
// one statement a line, ended by a line end.
std::string records_xapi(const std::vector<PaperRecord>& papers, const XapiActor& actor,
                         const std::string& activity_base);

}  // namespace record

/*
 * Flattens papers and their questions into CSV text, built up in one string. Each row repeats its
 * paper's fields, so it can be read alone, and a paper without questions gives no row. Free text
 * goes through text, which hands it on to quoted; numbers and booleans are written directly.
 */
#include "host/record/record_csv.h"

namespace record {

namespace {

std::string quoted(const std::string& field) {
  if (field.find_first_of(",\"\r\n") == std::string::npos) return field;
  std::string out = "\"";
  for (char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// Text from the learner's files: never a formula in the spreadsheet that opens it.
std::string text(const std::string& field) {
  if (!field.empty() && std::string("=+-@\t\r").find(field[0]) != std::string::npos) {
    // The apostrophe goes on before quoting, so that it ends up inside the quotes: =A1,B1 becomes
    // "'=A1,B1".
    return quoted("'" + field);
  }
  return quoted(field);
}

const char* boolean(bool b) {
  return b ? "true" : "false";
}

}  // namespace

std::string records_csv(const std::vector<PaperRecord>& papers) {
  std::string csv = "\xEF\xBB\xBF";
  csv +=
      "time,bank_path,bank_title,mode,paper,frontend,review,question,subject,variant,variant_id,"
      "chosen,correct,right,revealed,regulations,engineering,passed\r\n";
  for (const PaperRecord& p : papers) {
    for (const QuestionRecord& q : p.questions) {
      // An unknown variant or id leaves its column empty, which keeps the row in step with the
      // header.
      csv += text(p.time) + ',' + text(p.bank_path) + ',' + text(p.bank_title) + ',' +
             std::to_string(p.mode) + ',' + text(p.paper) + ',' + text(p.frontend) + ',' +
             boolean(p.review) + ',' + std::to_string(q.number) + ',' +
             (q.number <= kRegulationQuestions ? "regulations" : "engineering") + ',' +
             (q.variant ? std::to_string(*q.variant) : "") + ',' +
             (q.variant_id ? text(*q.variant_id) : "") + ',' + std::to_string(q.chosen) + ',' +
             std::to_string(q.correct) + ',' + boolean(q.right) + ',' + boolean(q.revealed) + ',' +
             std::to_string(p.regulations) + ',' + std::to_string(p.engineering) + ',' +
             boolean(p.passed) + "\r\n";
    }
  }
  return csv;
}

}  // namespace record

// The record as a spreadsheet: one row per question of every marked paper, with the record's
// fields, as CSV (RFC 4180: CR LF line ends, fields quoted where they need it) in UTF-8 with a
// byte order mark, so that common spreadsheets open the Japanese of titles as written.
#pragma once

#include <string>
#include <vector>

#include "host/record/paper_record.h"

namespace record {

// The header and a row for each question of each paper, in the records' order. A text field
// that a spreadsheet would take as a formula (starting with = + - @, a tab or CR) is written
// with a ' before it.
std::string records_csv(const std::vector<PaperRecord>& papers);

}  // namespace record

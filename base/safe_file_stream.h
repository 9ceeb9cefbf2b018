// A std::ostream over a safe_file::Output, for writers that speak streams (the machine's trace).
#pragma once

#include <ostream>
#include <streambuf>
#include <string_view>

#include "base/safe_file.h"

namespace safe_file {

class OutputStreambuf : public std::streambuf {
 public:
  explicit OutputStreambuf(Output& out) : out_(out) {}

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char ch = traits_type::to_char_type(c);
    return out_.write(std::string_view(&ch, 1)) ? c : traits_type::eof();
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    return out_.write(std::string_view(s, static_cast<size_t>(n))) ? n : 0;
  }
  int sync() override { return out_.flush() ? 0 : -1; }

 private:
  Output& out_;
};

// The stream; the Output is committed (or discarded) by its owner.
class OutputStream : public std::ostream {
 public:
  explicit OutputStream(Output& out) : std::ostream(nullptr), buf_(out) { rdbuf(&buf_); }

 private:
  OutputStreambuf buf_;
};

}  // namespace safe_file

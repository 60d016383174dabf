// Conversion between UTF-8 and code page 932 (Shift-JIS as Windows uses it).
//
// The C library's iconv and its "CP932" table are the source of truth: UTF-8 to
// code page 932 goes through iconv directly; code page 932 to UTF-8 reads a table
// that iconv fills a character at a time: the single bytes on first use, the pairs
// of a lead byte when a text first holds it.
// Nothing here drops a byte silently: a sequence that does not convert is either
// reported (the conversions return false with its position) or, for display only,
// shown as U+FFFD.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Where a conversion stopped and why.
struct ConversionError {
  size_t offset = 0;          // byte offset in the input of the sequence that did not convert
  bool invalidInput = false;  // true: the input is malformed; false: no form in the target
};

// Converts well-formed UTF-8 to code page 932, appending to out. Returns false
// when the text is malformed (invalidInput) or holds a character without a code
// page 932 form; out then holds the conversion of the bytes before error.offset.
bool Utf8ToCp932(std::string_view utf8, std::string& out, ConversionError* error = nullptr);

// Converts UTF-8 to code page 932, appending to out, with "?" for each malformed
// byte and for each character without a code page 932 form.
void Utf8ToCp932Lossy(std::string_view utf8, std::string& out);

// Converts code page 932 to UTF-8, appending to out. Returns false at the first
// byte sequence that is not valid code page 932 (invalidInput is then true).
bool Cp932ToUtf8(std::string_view cp932, std::string& out, ConversionError* error = nullptr);

// Converts code page 932 to UTF-8 for display, appending to out: every byte
// sequence that is not valid code page 932 becomes U+FFFD and the conversion goes
// on with the next byte.
void Cp932ToUtf8ForDisplay(std::string_view cp932, std::string& out);

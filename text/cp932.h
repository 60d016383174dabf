// Conversion between UTF-8 and code page 932 (Shift-JIS as Windows uses it).
//
// The build host's iconv and its "CP932" table are the source of truth: both
// directions read tables generated from it at build time (text/cp932_table.h), so
// every build converts alike and none needs iconv at run time.
// A character is what the engine takes as one (Cp932CharacterLength): a lead byte
// and the byte after it are one character even where they form no code page 932
// character, so the display and the engine never split a text differently.
// Nothing here drops a byte silently: a sequence that does not convert is either
// reported (the conversions return false with its position) or, for display only,
// shown as U+FFFD. (The one exception is iconv's own: the Unicode tag characters,
// U+E0000 to U+E007F, convert to no bytes at all.)
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Where a conversion stopped and why.
struct ConversionError {
  size_t offset = 0;          // byte offset in the input of the sequence that did not convert
  bool invalidInput = false;  // true: the input is malformed; false: no form in the target
};

// Bytes of the character at text[i] (i below text's size): 2 for a lead byte
// followed by a byte other than NUL, else 1.
size_t Cp932CharacterLength(std::string_view text, size_t i);

// Characters of text, each as Cp932CharacterLength steps over it.
size_t Cp932CharacterCount(std::string_view text);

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

// Converts code page 932 to UTF-8 for display, appending to out: every character
// (see Cp932CharacterLength) that has no form becomes one U+FFFD and the
// conversion goes on after it.
void Cp932ToUtf8ForDisplay(std::string_view cp932, std::string& out);

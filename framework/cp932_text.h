// Code page 932 at the edge of the widgets: the engine's and the files' bytes are
// code page 932; Qt's strings are Unicode. The conversion itself is the shared
// text/cp932 module.
#pragma once

#include <QString>
#include <string>
#include <string_view>

// The text for display: a byte sequence that is not code page 932 shows as U+FFFD.
QString FromCp932(std::string_view cp932);

// The text in code page 932; a character without a code page 932 form becomes "?",
// as an ANSI edit control gives it.
std::string ToCp932(const QString& text);

// The text in code page 932, appended to out, when every character has a form
// there. Otherwise returns false, out holds only a part, and missing (when given)
// names the first character without a form.
bool ToCp932Exactly(const QString& text, std::string& out, QString* missing = nullptr);

// The text of a UTF-8 document (IsUtf8Document, text/utf8.h), without its byte-order mark; a byte
// that is not UTF-8 shows as U+FFFD.
QString FromUtf8Document(std::string_view bytes);

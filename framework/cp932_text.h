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

// True when bytes begin with a UTF-8 byte-order mark, or are well-formed UTF-8
// holding at least one non-ASCII character: a file that is to be read as UTF-8.
bool IsUtf8Document(std::string_view bytes);

// The bytes of a document file as code page 932: a UTF-8 document (see above) is
// converted, without its byte-order mark, and every other file is taken as it stands.
std::string DocumentBytesToCp932(std::string_view bytes);

// The first bytes of a document file, cut anywhere, as code page 932: as
// DocumentBytesToCp932, with a UTF-8 character cut at the end left out first.
std::string DocumentHeadToCp932(std::string_view head);

// The text of a UTF-8 document (see above), without its byte-order mark; a byte
// that is not UTF-8 shows as U+FFFD.
QString FromUtf8Document(std::string_view bytes);

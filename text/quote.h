// The one form in which a name or text that came from input (a file's contents, a
// path, an option's value) is shown in a message: nothing in it can steer the
// terminal that shows the message.
#pragma once

#include <string>
#include <string_view>

// The text in double quotes, with every byte that could act on a terminal written
// as an escape, so that the message shows exactly which bytes the input held:
//   \a \b \t \n \v \f \r \e   the C0 controls that have a usual letter
//   \x01 ... \x1f, \x7f       every other C0 control and DEL (two lowercase digits)
//   \u0080 ... \u009f         the C1 controls, when well-formed UTF-8
//   \x80 ... \xff             a byte that is not part of well-formed UTF-8
//   \" and \\                 the quote and the backslash themselves
// Every other well-formed UTF-8 character is shown as it stands.
// For example QuoteForMessage("a\x1b]0;x\a") is "\"a\\e]0;x\\a\"".
std::string QuoteForMessage(std::string_view text);

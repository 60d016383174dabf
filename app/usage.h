// vellmoras --help and --version: answered on standard output before the program
// makes a window, starts the engine or touches the statistics file.
#pragma once

#include <optional>
#include <string>

// The usage: the command line, and where the visit statistics are kept.
std::string UsageText();
// The program's name and version, one line.
std::string VersionText();

// When the arguments (before any "--") ask for the usage or the version, writes it
// to standard output and returns the exit code; otherwise returns nothing.
std::optional<int> AnswerUsageOrVersion(int argc, char** argv);

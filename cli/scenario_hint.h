// A story run's FILE names the start scene by its first line. A scenario source
// given there by mistake (for --scenario FILE) is told apart here, so that the
// user hears of it; the run goes on as asked.
#pragma once

#include <string_view>

// True when the file at path looks like a scenario source: its name ends in ".scn",
// or its first line (read as the start name: firstLine) is a directive or a
// comment of the source format, after an optional UTF-8 byte-order mark.
bool LooksLikeScenario(std::string_view path, std::string_view firstLine);

// vellmoras-cli --watch --scenario FILE: the author's loop. Each time FILE is
// saved (written in place, or a new file renamed over it), the screen is cleared
// and the scenario is checked, linted (100 stories) and told once from a fresh
// history, each by a run of this program of its own; a scenario with errors only
// shows them, and the loop goes on. Ctrl+C ends it with status 0.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// program: this program's path; scenario: the file to watch; seed: --seed, if any.
int WatchScenario(const std::string& program, const std::string& scenario,
                  const std::optional<uint64_t>& seed);

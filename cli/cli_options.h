// The command line of vellmoras-cli: what it asks for, and its help text. One
// table in cli_options.cpp names every option once: its parsing, the modes it
// goes with and its help lines all come from there.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

// What one run of vellmoras-cli does.
enum class CliMode {
  Story,  // writes stories (the default)
  Check,  // --check: the scenario's figures
  Lint,   // --lint: the scenario checks
  Seen,   // --seen: the reader's history
  Web,    // --web: the web reader's page with --scenario FILE as its own
};

struct CliOptions {
  CliMode mode = CliMode::Story;
  std::optional<std::string> file;       // FILE: its first line names the start scene
  std::optional<std::string> start;      // --start NAME, UTF-8 as given
  int64_t count = 1;                     // --count N, at least 1
  bool raw = false;                      // --raw: code page 932 bytes, CR LF
  std::optional<uint64_t> seed;          // --seed T modulo 2^64: stands in for the clock time
  std::optional<std::string> statsPath;  // --stats FILE
  bool noSave = false;                   // --no-save
  bool fresh = false;                    // --fresh: an empty history, nothing read or saved
  bool trace = false;                    // --trace: each story's events on standard error
  bool watch = false;                    // --watch: check, lint and tell at every save
  std::optional<std::string> scenario;   // --scenario NAME|FILE (the file, once located)
  int64_t stories = 1000;                // --stories N of --lint, at least 1
  std::optional<std::string> coverage;   // --coverage FILE of --lint: the lcov tracefile
  bool help = false;                     // -h, --help
  bool version = false;                  // --version
};

// Parses the arguments after the program name. Returns false with a message that
// says what was wrong (for a usage error) and leaves options partly filled.
bool ParseCliOptions(const std::vector<std::string>& args, CliOptions& options, std::string& error);

// The statistics file a run uses: none (empty) with --fresh; --stats, else the
// scenario file's path with ".dat" appended, else the built-in scenario's
// "vellmoras_e.dat".
std::string StatisticsPathFor(const CliOptions& options);
// The time that seeds the random source: --seed T, else now. Only T's low 15 bits
// (the seed) and low 8 bits (the draws discarded after it) count, and a number
// taken modulo 2^64 keeps them.
std::time_t SeedTime(const CliOptions& options);

// The usage line, the --help text (every option with an example) and the version.
extern const char kUsageLine[];
std::string HelpText();
// The synopsis --help begins with, one line per mode, from the option table: the
// story run's (the usage line without "usage: "), then --check's, --lint's,
// --seen's and --web's.
std::vector<std::string> SynopsisLines();
// Every option of the table as the manual names it.
struct CliOptionName {
  std::string shortName;  // "-s", or empty
  std::string longName;   // "--start"
  std::string valueName;  // "NAME", or empty for a flag
};
std::vector<CliOptionName> CliOptionNames();
std::string VersionText();

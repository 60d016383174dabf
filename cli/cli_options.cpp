/*
 * Turns vellmoras-cli's argument list into CliOptions, and builds its help, synopsis and
 * option-name lists, all from one table of Option rows. ParseCliOptions feeds each argument
 * through ArgumentReader, which splits "--name=value", to Argument. Argument sends operands to
 * SetFile and options to TakeOption, whose matched row's apply function stores the value. Every
 * row matched is collected in order, and CheckCombinations runs only after the last argument, so
 * the mode chosen by --check, --lint, --seen or --web is final before the other options are judged
 * against it. HelpText, SynopsisLines and CliOptionNames walk the same table in its order, so
 * reordering kOptions changes what they print.
 */
#include "cli/cli_options.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string_view>
#include <utility>

#include "text/byte_class.h"
#include "text/limits.h"
#include "text/quote.h"
#include "text/version.h"

namespace {

// Most stories of --count and --stories.
constexpr int64_t kMaxRepeat = std::numeric_limits<int32_t>::max();
// Columns of --help: where a description begins, and where an example begins.
constexpr size_t kHelpColumn = 23;
// HelpEntry indents each example line by this many spaces, two past kHelpColumn, so examples stand
// just inside their descriptions.
constexpr size_t kExampleColumn = 25;

// The modes an option goes with, one bit per CliMode.
constexpr unsigned Bit(CliMode mode) { return 1u << static_cast<unsigned>(mode); }
// With the enum's default values Bit gives Story 1, Check 2, Lint 4, Seen 8 and Web 16, so an
// Option's modes mask is tested against the chosen mode with one AND.
constexpr unsigned kStory = Bit(CliMode::Story);
constexpr unsigned kLint = Bit(CliMode::Lint);
constexpr unsigned kSeen = Bit(CliMode::Seen);
constexpr unsigned kWeb = Bit(CliMode::Web);
// ModeSynopsis treats a valueless option with exactly this mask as implied in every mode and
// leaves it out of the bracketed list.
constexpr unsigned kAnyMode = kStory | Bit(CliMode::Check) | kLint | kSeen | kWeb;

// Stores an option's value (empty for a flag) or says why it cannot.
using Apply = bool (*)(CliOptions& options, const std::string& value, std::string& error);

// One row of the option table: FindOption matches its long or short name, TakeOption calls apply
// with the value, CheckCombinations tests modes, and HelpEntry, ModeSynopsis and CliOptionNames
// print its name fields.
struct Option {
  const char* shortName;  // "-s", or null
  const char* longName;   // "--start"; null for the FILE operand
  const char* valueName;  // "NAME" for an option that takes a value, else null
  unsigned modes;         // the modes it goes with
  // Called once per occurrence, so a repeated option may overwrite what an earlier one stored;
  // TakeOption puts the option's name in front of any error text it sets.
  Apply apply;
  const char* help;     // what it does; "\n" between lines
  const char* example;  // arguments of vellmoras-cli that show it, or null
};

// A whole number from 0 written in decimal digits only, within max.
bool ParseWholeNumber(std::string_view text, int64_t max, int64_t& value) {
  // An empty text, a sign, a space or any other non-digit fails, so "+3", "-1" and " 3" are all
  // refused.
  if (text.empty()) return false;
  value = 0;
  for (char c : text) {
    if (!IsDigit(c)) return false;
    const int digit = c - '0';
    // Tests before multiplying so value never passes max: with max 2147483647 and value 214748364,
    // digit 7 gives (2147483640)/10 = 214748364, not greater, and yields 2147483647; digit 8 gives
    // 214748363 and fails.
    if (value > (max - digit) / 10) return false;
    value = value * 10 + digit;
  }
  return true;
}

// A whole number from 0 of any length, taken modulo 2^64 (unsigned arithmetic wraps).
bool ParseSeed(std::string_view text, uint64_t& value) {
  // Only decimal digits are accepted, but no length is too long.
  if (text.empty()) return false;
  value = 0;
  for (char c : text) {
    if (!IsDigit(c)) return false;
    // Wraps rather than failing, so "18446744073709551616" (2^64) yields 0, as the --seed help
    // says.
    value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  return true;
}

// Stores any text, the empty string included; a later occurrence of the same option replaces an
// earlier one.
template <std::optional<std::string> CliOptions::*field>
bool SetText(CliOptions& o, const std::string& value, std::string&) {
  o.*field = value;
  return true;
}

// A file name: never empty, which would name no file and save nothing.
template <std::optional<std::string> CliOptions::*field>
bool SetFileName(CliOptions& o, const std::string& value, std::string& error) {
  if (value.empty()) {
    error = "needs a file name, not \"\"";
    return false;
  }
  o.*field = value;
  return true;
}

// Sets the flag whatever the value; TakeOption has already refused a value for a flag, and giving
// a flag twice changes nothing.
template <bool CliOptions::*field>
bool SetFlag(CliOptions& o, const std::string&, std::string&) {
  o.*field = true;
  return true;
}

template <int64_t CliOptions::*field>
bool SetRepeat(CliOptions& o, const std::string& value, std::string& error) {
  int64_t number = 0;
  // Zero passes ParseWholeNumber but is refused here, so --count and --stories are at least 1; on
  // failure the field keeps its value.
  if (ParseWholeNumber(value, kMaxRepeat, number) && number > 0) {
    o.*field = number;
    return true;
  }
  // TakeOption prefixes the option's name, giving for instance "--count needs a whole number from
  // 1, not ...".
  error = "needs a whole number from 1, not " + QuoteForMessage(value);
  return false;
}

bool SetSeed(CliOptions& o, const std::string& value, std::string& error) {
  uint64_t seed = 0;
  // The seed is stored only once the whole text has parsed, so a failed --seed leaves options.seed
  // as it was.
  if (!ParseSeed(value, seed)) {
    error = "needs a whole number from 0, not " + QuoteForMessage(value);
    return false;
  }
  o.seed = seed;
  return true;
}

bool SetFile(CliOptions& o, const std::string& value, std::string& error) {
  // The first FILE is stored through the comma expression; any second one, even the same name
  // again, is an error rather than a replacement.
  if (!o.file) return o.file = value, true;
  error =
      "more than one FILE (" + QuoteForMessage(*o.file) + " and " + QuoteForMessage(value) + ")";
  return false;
}

// The option of each mode but the first, by CliMode.
const char* const kModeOptions[] = {"a story run", "--check", "--lint", "--seen", "--web"};
// What a mode cannot do without, as its synopsis writes it, by CliMode.
const char* const kModeNeeds[] = {nullptr, nullptr, nullptr, nullptr, "--scenario FILE"};

// A mode option may repeat and may leave the Story default, but a second, different mode fails:
// "--check --lint" reports "--lint does not go with --check".
template <CliMode mode>
bool SelectMode(CliOptions& o, const std::string&, std::string& error) {
  if (o.mode != CliMode::Story && o.mode != mode) {
    error = std::string("does not go with ") + kModeOptions[static_cast<int>(o.mode)];
    return false;
  }
  o.mode = mode;
  return true;
}

// The FILE operand's row, kept outside kOptions so FindOption never matches it; Argument records
// it in given with only the Story bit, so CheckCombinations refuses FILE in every other mode, and
// HelpText prints its entry first.
const Option kFile = {nullptr,
                      nullptr,
                      nullptr,
                      kStory,
                      SetFile,
                      "a text file whose first line names the start scene (at\n"
                      "most 255 bytes, up to the first carriage return, code\n"
                      "page 932)",
                      "start.txt"};

// Row order is the order of --help entries, of bracketed options in each synopsis and of
// CliOptionNames; FindOption takes the first row that matches, and every row has a long name,
// which FindOption and ModeSynopsis compare against.
const Option kOptions[] = {
    {"-s", "--start", "NAME", kStory, SetText<&CliOptions::start>,
     "start at the scene named NAME (UTF-8; cut to 255 bytes\n"
     "in code page 932, as FILE's first line is); not\n"
     "together with FILE",
     "--start vellmora_novels"},
    {"-n", "--count", "N", kStory, SetRepeat<&CliOptions::count>,
     "N stories in a row, separated by a form feed line\n"
     "(default 1)",
     "--count 3"},
    {nullptr, "--raw", nullptr, kStory, SetFlag<&CliOptions::raw>,
     "the engine's own bytes: code page 932, CR LF line ends\n"
     "(default: UTF-8, LF line ends)",
     "--raw > story.txt"},
    {nullptr, "--seed", "T", kStory | kLint, SetSeed,
     "seed the random source with T (a whole number from 0,\n"
     "taken modulo 2^64) instead of the clock time, so that a\n"
     "run repeats",
     "--seed 42 --no-save"},
    {nullptr, "--stats", "FILE", kStory | kSeen, SetFileName<&CliOptions::statsPath>,
     "the visit statistics file (default vellmoras_e.dat; for\n"
     "--scenario NAME, NAME.dat; for --scenario FILE, FILE's\n"
     "path with .dat appended)",
     "--stats /tmp/visits.dat"},
    {nullptr, "--no-save", nullptr, kStory, SetFlag<&CliOptions::noSave>,
     "read the statistics file but do not write it", "--no-save"},
    {nullptr, "--fresh", nullptr, kStory, SetFlag<&CliOptions::fresh>,
     "start from an empty history (every visit count 0) and\n"
     "save nothing, whatever statistics file exists: with\n"
     "--seed, the same stories every time, on every machine",
     "--fresh --seed 1 --scenario my.scn"},
    {nullptr, "--trace", nullptr, kStory, SetFlag<&CliOptions::trace>,
     "also write each story's events to standard error, one\n"
     "line each, beginning FILE:LINE: with the scenario line\n"
     "it comes from; the stories are unchanged",
     "--trace --fresh --seed 7"},
    {nullptr, "--watch", nullptr, kStory, SetFlag<&CliOptions::watch>,
     "with --scenario FILE: each time FILE is saved, clear the\n"
     "screen, check it, lint 100 stories and tell one story\n"
     "from a fresh history; Ctrl+C ends",
     "--watch --scenario my.scn"},
    {nullptr, "--scenario", "NAME|FILE", kAnyMode, SetText<&CliOptions::scenario>,
     "use a scenario other than the built-in one: NAME (no\n"
     "\"/\", no .scn, no such file here) is the installed\n"
     "NAME.scn (saltmere: the town's stories for a daily\n"
     "reader), FILE a scenario source (.scn, UTF-8)",
     "--scenario saltmere"},
    {nullptr, "--check", nullptr, Bit(CliMode::Check), SelectMode<CliMode::Check>,
     "validate the scenario (built-in, or --scenario),\n"
     "list its static warnings, print its size-and-shape\n"
     "figures and generate nothing",
     "--check --scenario my.scn"},
    {nullptr, "--lint", nullptr, kLint, SelectMode<CliMode::Lint>,
     "check the scenario for what a reader would otherwise\n"
     "meet in a story, and list each finding at its line\n"
     "(below)",
     "--lint --scenario my.scn --seed 1"},
    {nullptr, "--stories", "N", kLint, SetRepeat<&CliOptions::stories>,
     "stories that --lint generates and watches (default 1000)", "--lint --stories 5000"},
    {nullptr, "--coverage", "FILE", kLint, SetText<&CliOptions::coverage>,
     "with --lint: write what its stories reached as an lcov\n"
     "tracefile (genhtml makes a page of it), and add notes at\n"
     "lines and branches never or rarely reached",
     "--lint --scenario my.scn --coverage my.info"},
    {nullptr, "--seen", nullptr, kSeen, SelectMode<CliMode::Seen>,
     "show the reader's history from the statistics file\n"
     "(below); nothing is written",
     "--seen --stats /tmp/visits.dat"},
    {nullptr, "--web", nullptr, kWeb, SelectMode<CliMode::Web>,
     "write the web reader's page, one self-contained HTML\n"
     "file, with the --scenario FILE as its own",
     "--web --scenario my.scn > my.html"},
    {"-h", "--help", nullptr, kAnyMode, SetFlag<&CliOptions::help>, "show this help and exit",
     "--help"},
    {nullptr, "--version", nullptr, kAnyMode, SetFlag<&CliOptions::version>,
     "show the version and exit", "--version"},
};

// Only kFile has no long name, so messages about the operand call it FILE.
std::string OptionName(const Option& option) {
  return option.longName != nullptr ? option.longName : "FILE";
}

const Option* FindOption(const std::string& arg) {
  for (const Option& option : kOptions) {
    // Only exact matches: short names take no attached value, so "-n3" or "-sNAME" is an unknown
    // option, and a prefix such as "--sta" matches nothing.
    if (arg == option.longName || (option.shortName != nullptr && arg == option.shortName)) {
      return &option;
    }
  }
  return nullptr;
}

// Reads the arguments one at a time; "--name=value" counts as "--name" "value".
class ArgumentReader {
 public:
  // Keeps args by reference, so the vector must outlive the reader; ParseCliOptions keeps both
  // local.
  explicit ArgumentReader(const std::vector<std::string>& args) : args_(args) {}

  bool Next(std::string& arg) {
    if (index_ >= args_.size()) return false;
    arg = args_[index_++];
    // Drops the previous argument's inline value so it cannot be taken as a value for this one.
    inlineValue_.reset();
    const size_t equals = arg.find('=');
    // Only "--" arguments are split, at the first '=': "--start=a=b" gives "--start" and "a=b",
    // while "-s=x" and an operand "a=b" stay whole.
    if (arg.starts_with("--") && equals != std::string::npos) {
      inlineValue_ = arg.substr(equals + 1);
      arg.resize(equals);
    }
    return true;
  }
  // An inline value comes first; otherwise the next argument is consumed whatever it looks like,
  // so "--start --count" takes "--count" as NAME.
  bool Value(std::string& value) {
    // exchange empties the inline value as it is read, so it serves once.
    if (inlineValue_) return value = *std::exchange(inlineValue_, std::nullopt), true;
    if (index_ >= args_.size()) return false;
    value = args_[index_++];
    return true;
  }
  // TakeOption asks this to refuse a flag with a value attached, such as "--raw=1".
  bool HasInlineValue() const { return inlineValue_.has_value(); }
  bool AfterDoubleDash() const { return afterDoubleDash_; }
  // Once set it stays set: every later argument is a FILE operand, even one beginning with "-".
  void SetAfterDoubleDash() { afterDoubleDash_ = true; }

 private:
  const std::vector<std::string>& args_;
  size_t index_ = 0;
  std::optional<std::string> inlineValue_;
  bool afterDoubleDash_ = false;
};

// The option arg names, with its value when it takes one; given collects it.
bool TakeOption(ArgumentReader& reader, const std::string& arg, CliOptions& o,
                std::vector<const Option*>& given, std::string& error) {
  const Option* option = FindOption(arg);
  if (option == nullptr) {
    error = "unknown option " + QuoteForMessage(arg);
    return false;
  }
  std::string value;
  // Tested before any value is taken, so a flag never consumes the argument after it.
  if (option->valueName == nullptr && reader.HasInlineValue()) {
    error = arg + " takes no value";
    return false;
  }
  // A value option with nothing after it, such as a trailing "--count", fails here.
  if (option->valueName != nullptr && !reader.Value(value)) {
    error = arg + " needs a value";
    return false;
  }
  // Recorded before apply runs; a failure stops parsing anyway, so CheckCombinations only ever
  // sees options that applied.
  given.push_back(option);
  if (option->apply(o, value, error)) return true;
  // apply's message is worded to follow the option name, as in "--stats needs a file name, not
  // """.
  error = arg + " " + error;
  return false;
}

bool Argument(ArgumentReader& reader, const std::string& arg, CliOptions& o,
              std::vector<const Option*>& given, std::string& error) {
  // A lone "-" is an operand, and after "--" every argument is; anything else beginning with '-'
  // is looked up as an option.
  if (reader.AfterDoubleDash() || arg == "-" || !arg.starts_with("-")) {
    given.push_back(&kFile);
    return SetFile(o, arg, error);
  }
  // The first "--" is consumed and recorded nowhere; a later one arrives after the flag is set and
  // becomes a FILE.
  if (arg == "--") return reader.SetAfterDoubleDash(), true;
  return TakeOption(reader, arg, o, given, error);
}

// Every option given goes with the chosen mode, and FILE and --start exclude each other.
bool CheckCombinations(const CliOptions& o, const std::vector<const Option*>& given,
                       std::string& error) {
  // Runs after every argument, so an option given before its mode, as in "--stories 5 --lint", is
  // judged against the final mode.
  for (const Option* option : given) {
    if ((option->modes & Bit(o.mode)) != 0) continue;
    // In a non-story mode the message names that mode, as in "--count does not go with --check".
    if (o.mode != CliMode::Story) {
      error = OptionName(*option) + " does not go with " + kModeOptions[static_cast<int>(o.mode)];
      return false;
    }
    // In the story mode the option belongs only to other modes, so they are listed: "--stories
    // goes only with --lint".
    error = OptionName(*option) + " goes only with";
    const char* separator = " ";
    for (CliMode mode : {CliMode::Check, CliMode::Lint, CliMode::Seen, CliMode::Web}) {
      if ((option->modes & Bit(mode)) == 0) continue;
      error += separator + std::string(kModeOptions[static_cast<int>(mode)]);
      separator = " or ";
    }
    return false;
  }
  // Checked after the mode test, so with a non-story mode the message about FILE's mode comes
  // first.
  if (o.file && o.start) {
    error = "FILE and --start both name the start scene; give one of them";
    return false;
  }
  // --scenario is optional in the other modes but required here.
  if (o.mode == CliMode::Web && !o.scenario) {
    error = "--web needs --scenario FILE: the scenario the page is to tell";
    return false;
  }
  // StatisticsPathFor returns no path under --fresh before it looks at --stats, so the two are
  // refused together rather than --stats being ignored.
  if (o.fresh && o.statsPath) {
    error = "--stats does not go with --fresh, which reads and writes no statistics file";
    return false;
  }
  return true;
}

// "  -s, --start NAME     first line of help", further lines below it, and the example.
std::string HelpEntry(const Option& option) {
  std::string label = "  ";
  // Four spaces stand in for a missing short name, so long names line up under those that have
  // one.
  label += option.shortName != nullptr ? std::string(option.shortName) + ", " : "    ";
  // The FILE operand replaces the whole label.
  if (option.longName == nullptr) label = "  FILE";
  if (option.longName != nullptr) label += option.longName;
  if (option.valueName != nullptr) label += std::string(" ") + option.valueName;
  // Pads the label out to kHelpColumn, but a label of 22 or more characters still gets one space:
  // "  -s, --start NAME" has 18 and gets 5, "      --scenario NAME|FILE" has 26 and gets 1.
  std::string text =
      label + std::string(kHelpColumn - std::min(label.size(), kHelpColumn - 1), ' ');
  for (const char* c = option.help; *c != '\0'; ++c) {
    text += *c;
    // Each line break in help is followed by kHelpColumn spaces, so continuation lines start under
    // the first description line.
    if (*c == '\n') text += std::string(kHelpColumn, ' ');
  }
  text += "\n";
  if (option.example != nullptr) {
    text += std::string(kExampleColumn, ' ') + "vellmoras-cli " + option.example + "\n";
  }
  return text;
}

// "vellmoras-cli --MODE" and what goes with it: what the mode needs as it stands,
// every other option of the mode (but --help and --version) in brackets.
std::string ModeSynopsis(CliMode mode) {
  // kModeNeeds and kModeOptions are indexed by the CliMode value, so their order follows the enum.
  const char* needs = kModeNeeds[static_cast<int>(mode)];
  std::string line = std::string("vellmoras-cli ") + kModeOptions[static_cast<int>(mode)];
  if (needs != nullptr) line += std::string(" ") + needs;
  for (const Option& option : kOptions) {
    const bool modeOption = option.longName == std::string(kModeOptions[static_cast<int>(mode)]);
    // --help and --version, valueless and in every mode, are left out; --scenario is in every mode
    // but takes a value, so it stays.
    const bool everywhere = option.modes == kAnyMode && option.valueName == nullptr;
    // What the mode needs is already written out, so the option it begins with is not repeated:
    // --web's line is only "vellmoras-cli --web --scenario FILE".
    const bool needed = needs != nullptr && std::string(needs).starts_with(option.longName);
    if ((option.modes & Bit(mode)) == 0 || modeOption || everywhere || needed) continue;
    line += std::string(" [") + option.longName;
    if (option.valueName != nullptr) line += std::string(" ") + option.valueName;
    line += "]";
  }
  // For --lint this gives "vellmoras-cli --lint [--seed T] [--scenario NAME|FILE] [--stories N]
  // [--coverage FILE]".
  return line;
}

constexpr char kHelpAbout[] =
    "Writes random short stories to standard output, measures a scenario (--check),\n"
    "checks it (--lint), shows what a reader has had (--seen), or writes the web\n"
    "reader's page (--web).\n\n";

// Begins with a line break, so a blank line separates it from the last option entry.
constexpr char kHelpTail[] = R"(
--lint prints one line per finding, "FILE:LINE:COL: warning: MESSAGE [CHECK]",
"FILE:LINE: warning: MESSAGE [CHECK]" or "FILE:LINE: note: MESSAGE [CHECK]"
(FILE is vellmoras.scn for the built-in scenario; COL, the column of the cause,
counts characters), then "N warnings, M notes". The static checks, which --check
lists too, read each line as the engine will: brackets that do not pair up,
prose characters read as syntax, conditions and numbers that cannot mean what
they say, forms printed as they stand, calls and variables that name nothing
(with the nearest name), calls that never return, lines never told, the last
scene as a branch target; notes for scenes nothing reaches and names borne
twice. From N stories, some from a fresh history and some on a history that
grows, with no statistics file read or written: unset-variable (printed before
anything set it), variable-store-full, repeated-line (a line of 40 or more
characters printed twice in a story), run-limit (a story ended at the step
limit, the story buffer's capacity or the work budget), engine-message (a
not-found or bracket message in a story), and notes for repeated-choice (a
branch point took the same branch twice in a story). The stories stop, with a
note, once the checks' work budget is spent; the same --seed gives the same
findings. With --coverage FILE also notes for never-reached (a line or branch no
story took) and rarely-taken (a branch taken in under 1% of the stories that
reached its branch point). The author's guide (scenario-format.md) names every
check.

--seen reads the statistics file and shows, for each branch point that scene 1
reaches, the scenes it branches to with their visits, marking the ones never
seen; then the stories told and how many of the scenes that scene 1 reaches have
been seen.

--web writes the web reader's page to standard output with the --scenario FILE
inside it: one HTML file that tells that scenario's stories in any browser, with
the reader's history kept there. The page is the one make web builds, installed
in /usr/share/vellmoras/web/ (or found in this source tree's build-web/).

Exit status: 0 success; 1 a file cannot be read, the scenario is invalid, or
--lint found a warning; 2 a usage error.
)";

}  // namespace

// Stops at the first argument that fails, leaving earlier values in options; the combination
// checks run only when every argument has parsed.
bool ParseCliOptions(const std::vector<std::string>& args, CliOptions& options,
                     std::string& error) {
  ArgumentReader reader(args);
  std::vector<const Option*> given;
  std::string arg;
  while (reader.Next(arg)) {
    if (!Argument(reader, arg, options, given, error)) return false;
  }
  return CheckCombinations(options, given, error);
}

std::string StatisticsPathFor(const CliOptions& options) {
  // --fresh is tested first, and its empty path means no statistics file at all.
  if (options.fresh) return "";
  if (options.statsPath) return *options.statsPath;
  // Appends to the scenario value as it stands in options, so "my.scn" gives "my.scn.dat".
  if (options.scenario) return *options.scenario + ".dat";
  return kDefaultStatisticsPath;
}

// The conversion keeps the low 64 bits, and with them the 15 and 8 that count.
std::time_t SeedTime(const CliOptions& options) {
  // Without --seed each call reads the current clock.
  return options.seed ? static_cast<std::time_t>(*options.seed) : std::time(nullptr);
}

const char kUsageLine[] = "usage: vellmoras-cli [OPTIONS] [FILE]";

std::string VersionText() { return "vellmoras-cli " VELLMORAS_VERSION "\n"; }

std::vector<std::string> SynopsisLines() {
  // The first line is kUsageLine without its "usage: " prefix, so the two cannot drift apart.
  std::vector<std::string> lines = {std::string(kUsageLine).substr(std::strlen("usage: "))};
  for (CliMode mode : {CliMode::Check, CliMode::Lint, CliMode::Seen, CliMode::Web}) {
    lines.push_back(ModeSynopsis(mode));
  }
  return lines;
}

std::vector<CliOptionName> CliOptionNames() {
  std::vector<CliOptionName> names;
  for (const Option& option : kOptions) {
    // Null short and value names become empty strings; the FILE operand has no row here, so it is
    // not listed.
    names.push_back({option.shortName != nullptr ? option.shortName : "", option.longName,
                     option.valueName != nullptr ? option.valueName : ""});
  }
  return names;
}

std::string HelpText() {
  std::string text;
  for (const std::string& line : SynopsisLines()) {
    // The first line gets "usage: " and the others seven spaces, the same width, so the synopsis
    // lines align.
    text += (text.empty() ? "usage: " : "       ") + line + "\n";
  }
  // The FILE operand's entry comes right after the description, before the table's rows.
  text += kHelpAbout + HelpEntry(kFile);
  for (const Option& option : kOptions) text += HelpEntry(option);
  return text + kHelpTail;
}

#include "cli/cli_options.h"

#include <limits>
#include <string_view>
#include <utility>

namespace {

constexpr char kDefaultStatisticsPath[] = "vellmoras_e.dat";

// A whole number from 0 written in decimal digits only, within max.
bool ParseWholeNumber(std::string_view text, int64_t max, int64_t& value) {
  if (text.empty()) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    const int digit = c - '0';
    if (value > (max - digit) / 10) return false;
    value = value * 10 + digit;
  }
  return true;
}

// Reads the arguments one at a time; "--name=value" counts as "--name" "value".
class ArgumentReader {
 public:
  explicit ArgumentReader(const std::vector<std::string>& args) : args_(args) {}

  bool Next(std::string& arg) {
    if (index_ >= args_.size()) return false;
    arg = args_[index_++];
    inlineValue_.reset();
    const size_t equals = arg.find('=');
    if (arg.starts_with("--") && equals != std::string::npos) {
      inlineValue_ = arg.substr(equals + 1);
      arg.resize(equals);
    }
    return true;
  }
  bool Value(std::string& value) {
    if (inlineValue_) return value = *std::exchange(inlineValue_, std::nullopt), true;
    if (index_ >= args_.size()) return false;
    value = args_[index_++];
    return true;
  }
  bool HasInlineValue() const { return inlineValue_.has_value(); }
  bool AfterDoubleDash() const { return afterDoubleDash_; }
  void SetAfterDoubleDash() { afterDoubleDash_ = true; }

 private:
  const std::vector<std::string>& args_;
  size_t index_ = 0;
  std::optional<std::string> inlineValue_;
  bool afterDoubleDash_ = false;
};

bool TakeValue(ArgumentReader& reader, const std::string& option, std::string& value,
               std::string& error) {
  if (reader.Value(value)) return true;
  error = option + " needs a value";
  return false;
}

bool ValueOption(ArgumentReader& reader, const std::string& arg, CliOptions& o,
                 std::string& error) {
  std::string value;
  if (!TakeValue(reader, arg, value, error)) return false;
  if (arg == "-s" || arg == "--start") return o.start = value, true;
  if (arg == "--stats") return o.statsPath = value, true;
  if (arg == "--scenario") return o.scenario = value, true;
  int64_t number;
  if (arg == "-n" || arg == "--count") {
    if (ParseWholeNumber(value, std::numeric_limits<int32_t>::max(), number) && number > 0) {
      return o.count = number, true;
    }
    error = arg + " needs a whole number from 1, not \"" + value + "\"";
    return false;
  }
  if (ParseWholeNumber(value, std::numeric_limits<std::time_t>::max(), number)) {
    return o.seed = static_cast<std::time_t>(number), true;
  }
  error = "--seed needs a whole number from 0, not \"" + value + "\"";
  return false;
}

bool IsValueOption(const std::string& arg) {
  for (const char* name : {"-s", "--start", "-n", "--count", "--seed", "--stats", "--scenario"}) {
    if (arg == name) return true;
  }
  return false;
}

bool FlagOption(const std::string& arg, CliOptions& o) {
  struct Flag {
    const char* name;
    bool CliOptions::*field;
  };
  static const Flag kFlags[] = {
      {"--raw", &CliOptions::raw},     {"--no-save", &CliOptions::noSave},
      {"--check", &CliOptions::check}, {"-h", &CliOptions::help},
      {"--help", &CliOptions::help},   {"--version", &CliOptions::version},
  };
  for (const Flag& f : kFlags) {
    if (arg == f.name) return o.*f.field = true, true;
  }
  return false;
}

bool Argument(ArgumentReader& reader, const std::string& arg, CliOptions& o, std::string& error) {
  if (reader.AfterDoubleDash() || arg == "-" || !arg.starts_with("-")) {
    if (!o.file) return o.file = arg, true;
    error = "more than one FILE (\"" + *o.file + "\" and \"" + arg + "\")";
    return false;
  }
  if (arg == "--") return reader.SetAfterDoubleDash(), true;
  if (IsValueOption(arg)) return ValueOption(reader, arg, o, error);
  if (!reader.HasInlineValue() && FlagOption(arg, o)) return true;
  error = reader.HasInlineValue() ? arg + " takes no value" : "unknown option " + arg;
  return false;
}

bool CheckCombinations(const CliOptions& o, std::string& error) {
  if (o.file && o.start) error = "FILE and --start both name the start scene; give one of them";
  if (o.check && (o.file || o.start)) {
    error = "--check generates no story; drop FILE and --start";
  }
  return error.empty();
}

}  // namespace

bool ParseCliOptions(const std::vector<std::string>& args, CliOptions& options,
                     std::string& error) {
  ArgumentReader reader(args);
  std::string arg;
  while (reader.Next(arg)) {
    if (!Argument(reader, arg, options, error)) return false;
  }
  return CheckCombinations(options, error);
}

std::string StatisticsPathFor(const CliOptions& options) {
  if (options.statsPath) return *options.statsPath;
  if (options.scenario) return *options.scenario + ".dat";
  return kDefaultStatisticsPath;
}

const char kUsageLine[] = "usage: vellmoras-cli [OPTIONS] [FILE]";

std::string VersionText() { return "vellmoras-cli " VELLMORAS_VERSION "\n"; }

std::string HelpText() {
  return std::string(kUsageLine) + R"(
Writes random short stories to standard output.

  FILE                 a text file whose first line names the start scene (at most
                       255 bytes, up to the first carriage return, code page 932)
                         vellmoras-cli start.txt
  -s, --start NAME     start at the scene named NAME (UTF-8); not together with FILE
                         vellmoras-cli --start vellmora_novels
  -n, --count N        N stories in a row, separated by a form feed line (default 1)
                         vellmoras-cli --count 3
      --raw            the engine's own bytes: code page 932, CR LF line ends
                       (default: UTF-8, LF line ends)
                         vellmoras-cli --raw > story.txt
      --seed T         seed the random source with T (a whole number from 0)
                       instead of the clock time, so that a run repeats exactly
                         vellmoras-cli --seed 42 --no-save
      --stats FILE     the visit statistics file (default vellmoras_e.dat, or the
                       --scenario file's path with .dat appended)
                         vellmoras-cli --stats /tmp/visits.dat
      --no-save        read the statistics file but do not write it
                         vellmoras-cli --no-save
      --scenario FILE  use the scenario source FILE (.scn, UTF-8) instead of the
                       built-in scenario
                         vellmoras-cli --scenario my.scn
      --check          validate the scenario (built-in, or --scenario FILE), print
                       its size-and-shape figures and generate nothing
                         vellmoras-cli --check --scenario my.scn
  -h, --help           show this help and exit
                         vellmoras-cli --help
      --version        show the version and exit
                         vellmoras-cli --version

Exit status: 0 success; 1 a file cannot be read or the scenario is invalid;
2 a usage error.
)";
}

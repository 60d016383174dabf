// vellmoras-cli: writes stories to standard output with the desktop program's
// engine, statistics and start-name rules.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "cli/lint.h"
#include "cli/scenario_figures.h"
#include "cli/scenario_hint.h"
#include "cli/seen.h"
#include "cli/story_text.h"
#include "cli/trace.h"
#include "cli/watch.h"
#include "cli/web_page.h"
#include "engine/engine.h"
#include "engine/start_name.h"
#include "files/file_save.h"
#include "files/standard_streams.h"
#include "scenario/installed_scenarios.h"
#include "scenario/scenario_parser.h"
#include "text/cp932.h"
#include "text/quote.h"

namespace {

constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;  // a file cannot be read or written, or the scenario is invalid
constexpr int kExitUsage = 2;

// The whole of a regular file; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& content) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  char chunk[65536];
  size_t n = 0;
  while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) content.append(chunk, n);
  const bool read = std::ferror(file) == 0;
  std::fclose(file);
  return read && !content.empty();
}

int UsageError(const std::string& message) {
  std::fprintf(stderr, "vellmoras-cli: %s\n%s\nTry 'vellmoras-cli --help' for more.\n",
               message.c_str(), kUsageLine);
  return kExitUsage;
}

// Set when standard output was closed when the program started: nothing written to
// it reaches anyone.
bool outputClosed = false;
// Set once the loss of standard output has been reported.
bool outputLossReported = false;

int OutputLost(int error) {
  if (!outputLossReported) {
    std::fprintf(stderr, "vellmoras-cli: cannot write to standard output%s%s%s\n",
                 error != 0 ? " (" : "", error != 0 ? std::strerror(error) : "",
                 error != 0 ? ")" : "");
  }
  outputLossReported = true;
  return kExitFailure;
}

// The errno of the first write to standard output that failed, or 0.
int outputError = 0;

bool WriteOut(std::string_view bytes) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size()) return true;
  if (outputError == 0) outputError = errno;
  return false;
}

// Loads and installs --scenario's file, reporting every error.
bool InstallScenario(const std::string& path) {
  std::vector<ScenarioError> errors;
  if (InstallScenarioFile(path, errors)) return true;
  // An error of the whole file, not of a line, reads like the program's own.
  for (const ScenarioError& e : errors) {
    std::fprintf(stderr, "%s%s\n", e.line == 0 ? "vellmoras-cli: " : "",
                 FormatScenarioError(path, e).c_str());
  }
  return false;
}

// Turns --scenario NAME|FILE into the file to load and, unless --stats names
// one, the statistics file that goes with it.
int LocateScenarioOption(CliOptions& o) {
  ScenarioLocation location;
  std::string error;
  if (!LocateScenario(*o.scenario, InstalledScenarioDirectories(), location, error)) {
    std::fprintf(stderr, "vellmoras-cli: %s\n", error.c_str());
    return kExitFailure;
  }
  o.scenario = location.path;
  if (!o.statsPath) o.statsPath = location.statisticsPath;
  return kExitSuccess;
}

// The static findings first, each at its line, then the figures; "(valid)" only
// when there is no warning. A scenario that loads exits 0, warnings or not.
int Check(const CliOptions& o) {
  const SceneTable table = InstalledSceneTable();
  const CheckReport report = CheckScenario(o.scenario ? *o.scenario : kBuiltinScenarioFile);
  const std::string text =
      report.text + "Scenario: " + (o.scenario ? *o.scenario : std::string("built-in")) +
      (report.warnings == 0 ? " (valid)"
                            : " (loads, with " + std::to_string(report.warnings) +
                                  (report.warnings == 1 ? " warning)" : " warnings)")) +
      "\n" + FormatScenarioFigures(ComputeScenarioFigures(table));
  return WriteOut(text) ? kExitSuccess : kExitFailure;
}

// The tracefile's SF: line: the scenario file's absolute path, so that genhtml
// finds the source from any folder; the built-in scenario's source name.
std::string CoverageSource(const CliOptions& o) {
  if (!o.scenario) return kBuiltinScenarioFile;
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(*o.scenario, error);
  return error ? *o.scenario : absolute.lexically_normal().string();
}

// The scenario is never overwritten by its own tracefile.
bool CoverageIsScenario(const CliOptions& o) {
  std::error_code error;
  return o.scenario && std::filesystem::equivalent(*o.coverage, *o.scenario, error);
}

int Lint(const CliOptions& o) {
  if (o.coverage && CoverageIsScenario(o)) {
    return UsageError("--coverage " + QuoteForMessage(*o.coverage) +
                      " is the scenario file itself; name a new file for the tracefile");
  }
  std::optional<std::string> coverageSource;
  if (o.coverage) coverageSource = CoverageSource(o);
  const LintReport report = LintScenario(o.scenario ? *o.scenario : kBuiltinScenarioFile, o.stories,
                                         SeedTime(o), coverageSource);
  if (!WriteOut(report.text)) return kExitFailure;
  if (o.coverage) {
    // A folder, device, FIFO or a link to nothing is not replaced.
    const int error = SaveFileAt(*o.coverage, [&](std::FILE* file) {
      return std::fwrite(report.tracefile.data(), 1, report.tracefile.size(), file) ==
             report.tracefile.size();
    });
    if (error != 0) {
      std::fprintf(stderr, "vellmoras-cli: %s: cannot write the coverage tracefile (%s)\n",
                   QuoteForMessage(*o.coverage).c_str(), FileErrorText(error).c_str());
      return kExitFailure;
    }
  }
  return report.warnings == 0 ? kExitSuccess : kExitFailure;
}

// The web reader's page with the --scenario file inside it, on standard output.
// The scenario has loaded already: what goes into the page is valid.
int Web(const CliOptions& o) {
  std::string page, looked;
  bool found = false;
  std::error_code error;
  const std::string program = std::filesystem::read_symlink("/proc/self/exe", error).string();
  for (const std::string& candidate : WebPageCandidates(program)) {
    if (ReadWholeFile(candidate, page)) {
      found = true;
      break;
    }
    looked += (looked.empty() ? "" : " and ") + QuoteForMessage(candidate);
  }
  if (!found) {
    std::fprintf(stderr,
                 "vellmoras-cli: --web needs the web reader's page (make web builds it); "
                 "looked for %s\n",
                 looked.c_str());
    return kExitFailure;
  }
  std::string source, reason, out;
  if (!ReadScenarioFile(*o.scenario, source, reason)) {
    std::fprintf(stderr, "vellmoras-cli: %s: %s\n", QuoteForMessage(*o.scenario).c_str(),
                 reason.c_str());
    return kExitFailure;
  }
  const size_t slash = o.scenario->find_last_of('/');
  const std::string name = slash == std::string::npos ? *o.scenario : o.scenario->substr(slash + 1);
  if (!EmbedScenario(page, name, source, out)) {
    std::fprintf(stderr, "vellmoras-cli: the web reader's page has no place for a scenario\n");
    return kExitFailure;
  }
  return WriteOut(out) && std::fflush(stdout) == 0 ? kExitSuccess : kExitFailure;
}

int Seen(const CliOptions& o) {
  return WriteOut(HistoryReport(StatisticsPathFor(o))) ? kExitSuccess : kExitFailure;
}

// The start name in code page 932, from FILE's first line or --start, cut alike.
int StartName(const CliOptions& o, std::string& name) {
  if (o.file) {
    if (!ReadStartNameFile(*o.file, name)) {
      std::fprintf(stderr, "vellmoras-cli: %s: cannot read the file (%s)\n",
                   QuoteForMessage(*o.file).c_str(), std::strerror(errno));
      return kExitFailure;
    }
  } else if (o.start) {
    std::string converted;
    if (!Utf8ToCp932(*o.start, converted)) {
      return UsageError("--start: " + QuoteForMessage(*o.start) +
                        " is not UTF-8 or has a character without a code page 932 form");
    }
    name = FirstLineStartName(converted);
  }
  return kExitSuccess;
}

// A name that names no scene starts the story at scene 1, as in the desktop
// program; here the user is told.
void WarnOfUnknownStartName(const std::string& name) {
  if (name.empty() || FindSceneByName(name.c_str(), sceneNames) != 0) return;
  std::string shown;
  Cp932ToUtf8ForDisplay(name, shown);
  std::fprintf(stderr, "vellmoras-cli: no scene is named %s; starting at scene 1\n",
               QuoteForMessage(shown).c_str());
}

// One line for each thing that befell the statistics file. Returns false when a
// save failed to write this run's visits: the run then fails, as any write that
// failed does. A file left alone by its kind or permissions (--stats /dev/null, a
// read-only file) is no failure.
bool ReportStatistics() {
  bool saved = true;
  for (const StatisticsNote& note : TakeStatisticsNotes()) {
    std::fprintf(stderr, "vellmoras-cli: %s\n", DescribeStatisticsNote(note).c_str());
    saved = saved && !IsFailedSave(note);
  }
  return saved;
}

int Generate(const CliOptions& o, const std::string& startName) {
  UseStatisticsFile(StatisticsPathFor(o));
  StartEngine(SeedTime(o));
  bool written = true;
  std::string out;
  std::optional<StoryTrace> trace;
  if (o.trace) {
    trace.emplace(o.scenario ? *o.scenario : kBuiltinScenarioFile, stderr);
    runObserver = &*trace;
  }
  for (int64_t i = 0; i < o.count && written; ++i) {
    if (trace) trace->BeginStory(i + 1, startName);
    GenerateStory(startName.c_str());
    if (trace) trace->EndStory(LastRunEnd());
    out.clear();
    AppendStoryText(
        std::string_view(storyBuffer.text, strnlen(storyBuffer.text, sizeof storyBuffer.text)),
        o.raw, out);
    if (i + 1 < o.count) out += StorySeparator(o.raw);
    written = WriteOut(out);
  }
  runObserver = nullptr;
  // Stories that never reached their reader are not counted as seen.
  const bool delivered = std::fflush(stdout) == 0 && written;
  if (delivered && !o.noSave && !o.fresh) SaveStatistics();
  const bool saved = ReportStatistics();
  if (!delivered) return OutputLost(0);
  return saved ? kExitSuccess : kExitFailure;
}

int Run(int argc, char** argv) {
  CliOptions options;
  std::string error;
  if (!ParseCliOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
    return UsageError(error);
  }
  if (outputClosed) return OutputLost(EBADF);  // every mode writes there
  if (options.help) return WriteOut(HelpText()) ? kExitSuccess : kExitFailure;
  if (options.version) return WriteOut(VersionText()) ? kExitSuccess : kExitFailure;
  if (options.watch) {
    if (!options.scenario) return UsageError("--watch needs --scenario FILE, the file to watch");
    if (options.file || options.start || options.trace || options.count != 1 || options.raw ||
        options.statsPath || options.noSave || options.fresh) {
      return UsageError("--watch goes only with --scenario FILE and --seed T");
    }
  }
  if (options.scenario) {
    if (const int status = LocateScenarioOption(options); status != kExitSuccess) return status;
    if (options.watch) return WatchScenario("/proc/self/exe", *options.scenario, options.seed);
    if (!InstallScenario(*options.scenario)) return kExitFailure;
  }
  switch (options.mode) {
    case CliMode::Check:
      return Check(options);
    case CliMode::Lint:
      return Lint(options);
    case CliMode::Seen:
      return Seen(options);
    case CliMode::Web:
      return Web(options);
    case CliMode::Story:
      break;
  }
  std::string startName;
  if (const int status = StartName(options, startName); status != kExitSuccess) return status;
  if (options.file && LooksLikeScenario(*options.file, startName)) {
    const std::string file = QuoteForMessage(*options.file);
    std::fprintf(stderr, "vellmoras-cli: %s looks like a scenario; did you mean --scenario %s?\n",
                 file.c_str(), file.c_str());
  }
  WarnOfUnknownStartName(startName);
  return Generate(options, startName);
}

}  // namespace

// Nothing ends the program with an uncaught exception: running out of memory
// (a huge scenario file, a memory limit) is a message and exit status 1. Closed
// standard streams are opened to /dev/null first, and a write that a reader who went
// away or a file size limit refuses is an error, not a signal.
int main(int argc, char** argv) {
  outputClosed = (OpenClosedStandardStreams() & (1 << STDOUT_FILENO)) != 0;
  TakeWriteSignalsAsErrors();
  int status = kExitFailure;
  try {
    status = Run(argc, argv);
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "vellmoras-cli: out of memory\n");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vellmoras-cli: %s\n", e.what());
  }
  // Every mode's output is checked once it is complete.
  if (!CloseStandardOutput()) return OutputLost(outputError != 0 ? outputError : errno);
  return status;
}

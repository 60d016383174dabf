/*
 * Answers --help and --version from the raw arguments before any window exists, so main can return
 * the result as the exit status. The help text names the statistics file both as configured and,
 * where the current folder can be resolved, as a full path.
 */
#include "app/usage.h"

#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "engine/settings.h"
#include "text/version.h"

namespace {

constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;

// Where the statistics file is, as a full path when the current folder is known.
std::string StatisticsLocation() {
  // If absolute fails, for example because the current folder cannot be read, the configured path
  // is shown as it is.
  std::error_code error;
  std::filesystem::path path = std::filesystem::absolute(engineSettings.statisticsPath, error);
  return error ? engineSettings.statisticsPath : path.string();
}

int WriteOut(const std::string& text) {
  // A short write or a failed flush gives status 1, so output that the system refuses is reported
  // rather than lost silently.
  bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  return written && std::fflush(stdout) == 0 ? kExitSuccess : kExitFailure;
}

}  // namespace

std::string UsageText() {
  return "usage: vellmoras [--scenario NAME|FILE] [FILE]\n"
         "Shows a random short story in a window. Regeneration and Ctrl+N make new\n"
         "ones; Ctrl+O opens a file and Ctrl+S saves the text.\n"
         "\n"
         "  FILE        a text file whose first line names the scene the stories start\n"
         "              at; without FILE they start at the first scene\n"
         "  --scenario NAME|FILE\n"
         "              tell the stories of another scenario than the built-in one:\n"
         "              NAME (no \"/\", no .scn, no such file here) is the installed\n"
         "              NAME.scn, such as saltmere; FILE a scenario source (.scn).\n"
         "              Its visit counts are kept in NAME.dat here, or in FILE.dat\n"
         "  --help      show this help and exit\n"
         "  --version   show the version and exit\n"
         "\n"
         "The visit counts, which make each new story favour the scenes seen least, are\n"
         "read at start and written at exit in " +
         engineSettings.statisticsPath +
         " in the current folder:\n"
         "  " +
         StatisticsLocation() + "\n";
}

std::string VersionText() { return "vellmoras " VELLMORAS_VERSION "\n"; }

std::optional<int> AnswerUsageOrVersion(int argc, char** argv) {
  // The first match wins: "--version --help" prints only the version, and nothing after "--" is
  // looked at.
  for (int i = 1; i < argc && argv[i] != nullptr; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--") break;
    if (argument == "--help") return WriteOut(UsageText());
    if (argument == "--version") return WriteOut(VersionText());
  }
  return std::nullopt;
}

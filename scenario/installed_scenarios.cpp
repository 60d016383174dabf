/*
 * Turns a --scenario argument into the paths of its source and statistics files, and loads a
 * source file as the scene table in use. LocateScenario first decides whether the argument is a
 * path or a name. Only for a name does it search the directories, in the order
 * InstalledScenarioDirectories gives them. InstallScenarioFile parses the file and keeps the table
 * it builds in a function-local static, so the installed table outlives the call.
 */
#include "scenario/installed_scenarios.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "scenario/scene_table.h"
#include "text/quote.h"

namespace {

constexpr char kScenarioExtension[] = ".scn";
constexpr char kStatisticsExtension[] = ".dat";
constexpr char kSharedScenarios[] = "share/vellmoras/scenarios";
constexpr char kSystemScenarios[] = "/usr/share/vellmoras/scenarios";

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A NAME is looked up; anything else is a file path as given.
bool IsScenarioName(const std::string& argument) {
  if (argument.empty() || argument.find('/') != std::string::npos) return false;
  if (EndsWith(argument, kScenarioExtension)) return false;
  std::error_code error;
  // A bare word naming an existing entry in the current directory counts as a file. A failed check
  // sets error and gives false, so the word is then looked up as a name.
  return !std::filesystem::exists(argument, error);
}

bool IsRegularFile(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

}  // namespace

std::vector<std::string> InstalledScenarioDirectories() {
  std::vector<std::string> directories;
  std::error_code error;
  // On Linux this link names the running program. When it cannot be read, only the system
  // directory is searched.
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error && program.has_parent_path()) {
    // Two levels up from the program file: a program at P/bin/x gives P/share/vellmoras/scenarios.
    directories.push_back(
        (program.parent_path().parent_path() / kSharedScenarios).lexically_normal().string());
  }
  // Adds the system directory only when the program-relative one does not already normalise to it,
  // so no directory is searched twice.
  if (directories.empty() || directories.front() != kSystemScenarios) {
    directories.emplace_back(kSystemScenarios);
  }
  return directories;
}

bool LocateScenario(const std::string& argument, const std::vector<std::string>& directories,
                    ScenarioLocation& location, std::string& error) {
  if (!IsScenarioName(argument)) {
    // A path is loaded as given and its statistics sit beside it. A name's statistics path below
    // is relative, so it lies in the current directory.
    location = {argument, argument + kStatisticsExtension};
    return true;
  }
  const std::string file = argument + kScenarioExtension;
  for (const std::string& directory : directories) {
    const std::filesystem::path path = std::filesystem::path(directory) / file;
    if (IsRegularFile(path)) {
      location = {path.string(), argument + kStatisticsExtension};
      return true;
    }
  }
  error = "no scenario " + QuoteForMessage(argument) +
          ": neither a file in the current directory nor " + file + " in";
  for (size_t i = 0; i < directories.size(); ++i) {
    error += (i == 0 ? " " : ", ") + directories[i];
  }
  return false;
}

bool InstallScenarioFile(const std::string& path, std::vector<ScenarioError>& errors) {
  // Holds the most recently built table; assigning a new one frees the one before.
  static std::unique_ptr<LoadedSceneTable> loaded;
  ScenarioSource scenario;
  // On a failed load nothing is replaced, and the previously installed table stays in use.
  if (!LoadScenarioFile(path, scenario, errors)) return false;
  loaded = std::make_unique<LoadedSceneTable>(scenario);
  InstallSceneTable(loaded->table());
  return true;
}

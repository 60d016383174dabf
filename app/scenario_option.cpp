/*
 * Reads the --scenario option while the framework parses the command line. Then, before the engine
 * starts, it locates and installs that scenario and moves the visit statistics to its file. Every
 * failure goes through Fail, which writes the message to standard error and to a message box and
 * yields false.
 */
#include "app/scenario_option.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/statistics.h"
#include "framework/prompts.h"
#include "scenario/installed_scenarios.h"
#include "scenario/scenario_parser.h"
#include "text/quote.h"

namespace {

// Flags arrive without their first "-": "--scenario" is "-scenario".
const QString kScenarioFlag = QStringLiteral("-scenario");
// Errors beyond this many are counted in the message box, not shown.
constexpr size_t kShownErrors = 10;

bool Fail(const std::string& message) {
  std::fprintf(stderr, "vellmoras: %s\n", message.c_str());
  UserPrompts().reportError(QString::fromStdString(message));
  return false;
}

// With 13 errors, the first 10 are listed, followed by "(3 more)".
std::string LoadErrors(const std::string& path, const std::vector<ScenarioError>& errors) {
  std::string text = "the scenario " + QuoteForMessage(path) + " does not load:";
  for (size_t i = 0; i < errors.size() && i < kShownErrors; ++i) {
    text += "\n" + FormatScenarioError(path, errors[i]);
  }
  if (errors.size() > kShownErrors) {
    text += "\n(" + std::to_string(errors.size() - kShownErrors) + " more)";
  }
  return text;
}

}  // namespace

void CVellmorasCommandLineInfo::ParseParam(const QString& param, bool isFlag, bool isLast) {
  // The argument after a bare --scenario is its value even when it looks like a flag: "--x"
  // arrives as "-x" and gets its dash back.
  if (valuePending_) {
    valuePending_ = false;
    scenario = isFlag ? '-' + param : param;
  } else if (isFlag && param == kScenarioFlag) {
    valuePending_ = true;
    if (isLast) error = QStringLiteral("--scenario needs a NAME or FILE");
  } else if (isFlag && param.startsWith(kScenarioFlag + '=')) {
    // For "-scenario=saltmere", mid(10) skips the nine characters of the flag and the "=", leaving
    // "saltmere".
    scenario = param.mid(kScenarioFlag.size() + 1);
  } else {
    CCommandLineInfo::ParseParam(param, isFlag, isLast);
  }
}

bool InstallCommandLineScenario(const CVellmorasCommandLineInfo& commandLine) {
  if (!commandLine.error.isEmpty()) return Fail(commandLine.error.toStdString());
  if (!commandLine.scenario) return true;
  ScenarioLocation location;
  std::string error;
  if (!LocateScenario(commandLine.scenario->toStdString(), InstalledScenarioDirectories(), location,
                      error)) {
    return Fail(error);
  }
  std::vector<ScenarioError> errors;
  if (!InstallScenarioFile(location.path, errors)) return Fail(LoadErrors(location.path, errors));
  // This is reached only after a clean install, so a scenario that fails to load leaves the
  // statistics file unchanged.
  UseStatisticsFile(location.statisticsPath);
  return true;
}

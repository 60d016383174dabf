// vellmoras --scenario NAME|FILE: the desktop program tells its stories from
// another scenario, found as vellmoras-cli finds it (scenario/installed_scenarios.h).
// The shell command line stays "vellmoras [FILE]" besides the option.
#pragma once

#include <QString>
#include <optional>

#include "framework/command_line.h"

class CVellmorasCommandLineInfo : public CCommandLineInfo {
 public:
  // Takes "--scenario VALUE" and "--scenario=VALUE"; everything else as the shell does.
  void ParseParam(const QString& param, bool isFlag, bool isLast) override;

  std::optional<QString> scenario;  // the option's value, as given
  QString error;                    // a usage error of the option, or empty

 private:
  bool valuePending_ = false;
};

// Locates and installs the command line's scenario, and points the visit statistics
// at its file. Without the option, does nothing. A scenario that cannot be found or
// does not load, or a usage error, is written to standard error and shown in a
// message box; the result is then false and the program ends with status 1.
bool InstallCommandLineScenario(const CVellmorasCommandLineInfo& commandLine);

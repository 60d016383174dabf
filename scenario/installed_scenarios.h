// Where "--scenario NAME|FILE" leads, for both programs. A FILE is a path: it holds
// a "/", ends in ".scn", or names a file in the current directory; its visit
// statistics lie beside it (FILE.dat). Any other NAME is an installed scenario,
// NAME.scn in the first scenario directory that holds it, and its statistics are
// NAME.dat in the current directory, as the built-in scenario's are
// vellmoras_e.dat.
#pragma once

#include <string>
#include <vector>

#include "scenario/scenario_parser.h"

struct ScenarioLocation {
  std::string path;            // the .scn file to load
  std::string statisticsPath;  // its statistics file, unless --stats names another
};

// The directories that hold installed scenarios, in the order they are searched:
// share/vellmoras/scenarios beside the running program's directory (the
// installation's own, or the one a build tree links to the repository's
// scenarios), then /usr/share/vellmoras/scenarios.
std::vector<std::string> InstalledScenarioDirectories();

// Locates argument as above, searching directories for a NAME. False, with a
// message that names what was looked for and where, when a NAME is found nowhere.
bool LocateScenario(const std::string& argument, const std::vector<std::string>& directories,
                    ScenarioLocation& location, std::string& error);

// Loads the scenario source at path and installs its table for every later run;
// the table lives until the process ends. False, with every error found (a file
// that cannot be read gives one at line 0), when it does not load.
bool InstallScenarioFile(const std::string& path, std::vector<ScenarioError>& errors);

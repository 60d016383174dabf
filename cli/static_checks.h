// The static checks of vellmoras-cli --check and --lint: what the installed
// scenario itself shows, each line read with the engine's own scanners. Calls that
// name no scene or a name borne twice, calls that never return, scenes nothing
// reaches, names borne twice; prose characters the engine reads as syntax,
// conditions and numbers that cannot mean what they say, forms the engine prints
// as they stand, lines never told, scene 6 without an end, the last scene as a
// target, variables printed that nothing sets, carriage returns inside lines.
#pragma once

#include <vector>

#include "cli/lint_findings.h"
#include "cli/nearest_name.h"

// Adds the findings; setVariables, when given, gets the name of every variable that
// some line sets (code page 932, without prefix), with the first such line: a story
// that prints another one before anything set it shows what these findings have
// already said.
void RunStaticChecks(LintFindings& findings, std::vector<KnownName>* setVariables = nullptr);

// The checks of vellmoras-cli --lint that read the installed scenario itself:
// calls that name no scene or a name borne twice, scenes that call themselves
// without a condition, scenes nothing reaches, and names borne twice.
#pragma once

#include "cli/lint_findings.h"

void RunStaticChecks(LintFindings& findings);

// The work budget of a generation run.
//
// The step limit bounds the lines of a run, not the work of one line: a line may
// print a variable a thousand times, and each print expands its groups afresh. So
// every step whose cost on one line is not bounded by a small constant charges the
// bytes it scans here: the run's own copy of each line, alternatives and group
// passes, variable and scene look-ups, branch records and their conditions, and
// numbers formatted in full. The run ends, as at the step limit, once the work
// reaches engineSettings.workBudget. The count depends only on what the run does,
// so the same seed always ends at the same place.
#pragma once

#include <cstdint>

// Forgets the work done; the start of every run.
void ResetWork();
// Adds bytes scanned to the work of the run.
void ChargeWork(int64_t bytes);
// Bytes charged since the last reset.
int64_t WorkDone();
// True once the work of the run has reached engineSettings.workBudget.
bool WorkBudgetSpent();

#include "engine/work_budget.h"

#include "engine/settings.h"

namespace {

int64_t workDone = 0;

}  // namespace

void ResetWork() { workDone = 0; }

// A charge never overflows: one run charges far less than the range of the count.
void ChargeWork(int64_t bytes) { workDone += bytes; }

int64_t WorkDone() { return workDone; }

bool WorkBudgetSpent() { return workDone >= engineSettings.workBudget; }

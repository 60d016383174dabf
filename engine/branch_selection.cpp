#include "engine/branch_selection.h"

#include "engine/conditions.h"
#include "engine/random.h"
#include "engine/run_observer.h"
#include "engine/scene_state.h"
#include "engine/settings.h"
#include "engine/text_scan.h"
#include "engine/work_budget.h"

namespace {

// Work charged to the run: a branch condition is scanned three times (copy, classes,
// parse); each record of the block costs, over the passes a choice makes, about as
// much as scanning a dozen bytes.
constexpr int64_t kScansPerCondition = 3;
constexpr int64_t kRecordWork = 12;
// Lowest visits before any candidate is seen; a target visited more often never qualifies.
constexpr int32_t kVisitsCeiling = 99999999;
// Values the random source gives: the pick formula divides by this.
constexpr double kRandomRange = kRandomMax + 1.0;

// Work areas of this file alone: a branch condition never shares a buffer with the
// conditions of call commands or of the line interpreter.
char conditionText[kLineCapacity];
CharClass conditionClasses[kLineCapacity];
char leftOperand[kTokenSize];
char rightOperand[kTokenSize];
bool eligible[kMaxBlockRecords];

// One choice among the records of a block, over the installed scenes.
struct Choice {
  const SceneRecord* block;
  int32_t records;
  int32_t scenes;

  bool NamesScene(int32_t target) const { return target >= 1 && target <= scenes; }
  // Open to the choice at all: names a scene that is not disabled.
  bool IsOpen(const SceneRecord& record) const {
    return NamesScene(record.target) && sceneState.disabled[record.target - 1] == 0;
  }
};

// A record's condition text is written without its opening "<". It is read from a
// bounded copy, so a condition of any length is cut at the line capacity.
bool ConditionAllows(const char* const* condition) {
  if (condition == nullptr || condition[0] == nullptr) return true;
  int32_t n = 0;
  for (; n < kLineCapacity - 1 && condition[0][n] != '\0'; ++n) {
    conditionText[n] = condition[0][n];
  }
  conditionText[n] = '\0';
  ChargeWork(kScansPerCondition * n);
  ClassifyText(conditionText, conditionClasses, kLineCapacity);
  int32_t position = 0;
  ConditionOperator op = ConditionOperator::None;
  ParseCondition(conditionText, conditionClasses, position, leftOperand, rightOperand, op);
  const bool holds = ConditionHolds(op, CompareOperands(leftOperand, rightOperand)) == 1;
  if (runObserver != nullptr) {
    runObserver->ConditionEvaluated(ConditionSite::Branch, leftOperand, op, rightOperand, holds);
  }
  return holds;
}

bool Qualifies(const Choice& c, int32_t k, int32_t maxPriority, int32_t minVisits) {
  const SceneRecord& record = c.block[k];
  if (!eligible[k] || !c.IsOpen(record)) return false;
  const int32_t i = record.target - 1;
  return sceneState.priority[i] == maxPriority && sceneState.visits[i] == minVisits;
}

// What one pass over the records finds: the highest priority among open targets,
// conditions aside; among eligible open targets of that priority the fewest visits,
// and how many have them.
struct Candidates {
  int32_t maxPriority = 0;
  int32_t minVisits = kVisitsCeiling;
  int32_t ties = 0;

  void Raise(int32_t priority) {
    if (priority <= maxPriority) return;
    maxPriority = priority;
    minVisits = kVisitsCeiling;
    ties = 0;
  }
  void Count(int32_t priority, int32_t visits) {
    if (priority != maxPriority || visits > minVisits) return;
    ties = visits < minVisits ? 1 : ties + 1;
    minVisits = visits;
  }
};

// Evaluates each record's condition in record order, and counts the candidates.
Candidates FindCandidates(const Choice& c) {
  Candidates found;
  for (int32_t k = 0; k < c.records; ++k) {
    const SceneRecord& record = c.block[k];
    eligible[k] = c.NamesScene(record.target) && ConditionAllows(record.condition);
    if (!c.IsOpen(record)) continue;
    const int32_t i = record.target - 1;
    found.Raise(sceneState.priority[i]);
    if (eligible[k]) found.Count(sceneState.priority[i], sceneState.visits[i]);
  }
  return found;
}

}  // namespace

// Highest priority first, then fewest visits; one draw breaks the remaining ties,
// each qualifying record counting on its own.
int32_t ChooseBranch(const SceneRecord* block) {
  if (block == nullptr) return 0;
  const Choice c{block, BlockRecordCount(block), InstalledSceneCount()};
  ChargeWork(kRecordWork * c.records);
  const Candidates found = FindCandidates(c);
  const int32_t maxPriority = found.maxPriority;
  const int32_t minVisits = found.minVisits;
  const int32_t ties = found.ties;
  if (ties == 0) return 0;
  const int r = DrawRandom();
  int32_t pick = static_cast<int32_t>(ties * (r / kRandomRange));
  if (pick >= ties) pick = ties - 1;  // only a scripted value beyond the range gets here
  if (pick < 0) pick = 0;
  for (int32_t k = 0; k < c.records; ++k) {
    if (!Qualifies(c, k, maxPriority, minVisits)) continue;
    if (pick-- != 0) continue;
    if (runObserver != nullptr) runObserver->BranchDrawn(k, ties, r);
    return block[k].target;
  }
  return 0;
}

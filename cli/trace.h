// vellmoras-cli --trace: one line on standard error per event of each story, each
// beginning "FILE:LINE: " with the scenario source line the event comes from.
// docs/scenario-format.md ("Tracing a story") documents every line's wording.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/generation_run.h"
#include "engine/run_observer.h"

class StoryTrace : public RunObserver {
 public:
  // file is the scenario's name as the lines show it; out receives them.
  StoryTrace(std::string file, std::FILE* out);

  // Before and after each GenerateStory; story counts from 1.
  void BeginStory(int64_t story, const std::string& startName);
  void EndStory(RunEnd end);

  void LineTaken(int32_t scene, int32_t index) override;
  void UnsetVariablePrinted(const char* name) override;
  void LineFlushed(const char* text, int32_t length, bool lineEnds) override;
  void MessageWritten(EngineMessage message) override;
  void CallChosen(int32_t scene, CallModifier modifier) override;
  void Returned(int32_t scene) override;
  void SceneEnded(int32_t scene, int32_t next) override;
  void BranchDrawn(int32_t record, int32_t ties, int draw) override;
  void AlternativeTaken(int32_t pick, int32_t count, const char* chosen, bool group) override;
  void ConditionEvaluated(ConditionSite site, const char* left, ConditionOperator op,
                          const char* right, bool holds) override;
  void VariableChanged(const char* writtenName, int slot) override;

 private:
  struct BranchCondition {
    std::string text;  // as the lines show it
    bool holds;
  };

  void Emit(int32_t line, const std::string& text);
  void Entered(int32_t scene);
  void TraceBranchPoint(int32_t scene, int32_t next);

  std::string file_;
  std::FILE* out_;
  int64_t story_ = 0;
  int32_t where_ = 0;         // the source line of the event in hand
  int32_t drawnRecord_ = -1;  // of the branch choice in hand
  int32_t drawTies_ = 0;
  int drawValue_ = 0;
  std::vector<BranchCondition> branchConditions_;  // of the branch choice in hand
};

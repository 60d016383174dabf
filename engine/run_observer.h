// Hooks through which a tool watches generation runs without changing them
// (vellmoras-cli --lint, --trace, --coverage). Ordinary runs install none: each
// hook point then costs one test of a null pointer, and nothing is allocated or
// called.
#pragma once

#include <cstdint>

#include "engine/call_commands.h"
#include "engine/conditions.h"

// The engine's messages that become part of a story.
enum class EngineMessage : int32_t {
  SceneNotFound,    // a call command names no scene
  BracketMismatch,  // a scenario line's brackets do not balance
  StoreFull,        // a variable could not be created: the variable store is full
};

// Where a condition stands.
enum class ConditionSite : int32_t {
  Line,    // in a text line: switches the rest of the line on or off
  Call,    // in an alternative of a call command
  Branch,  // of a branch record, while a scene's branch is chosen
};

class RunObserver {
 public:
  virtual ~RunObserver() = default;
  // Line index of scene's textLines is about to be processed.
  virtual void LineTaken(int32_t /*scene*/, int32_t /*index*/) {}
  // Scene ended and its block chose target (kEndScene included).
  virtual void BranchTaken(int32_t /*scene*/, int32_t /*target*/) {}
  // A variable that nothing has set was printed; name is without its prefix.
  virtual void UnsetVariablePrinted(const char* /*name*/) {}
  // The line buffer, text[0..length), is about to move into the story; lineEnds
  // is false when the next flush joins it.
  virtual void LineFlushed(const char* /*text*/, int32_t /*length*/, bool /*lineEnds*/) {}
  // An engine message was written into the line buffer.
  virtual void MessageWritten(EngineMessage /*message*/) {}

  // A call command of the line being processed chose scene (-1: none of its
  // alternatives applies) with modifier. For kCall the run then enters the scene,
  // unless it is disabled or the end scene (which ends the run).
  virtual void CallChosen(int32_t /*scene*/, CallModifier /*modifier*/) {}
  // Scene ended without a branch; the run returns to scene, or enters the finished
  // scene when scene is 0 (nothing to return to), or ends when it is the end scene.
  virtual void Returned(int32_t /*scene*/) {}
  // Scene ended (its visits already counted) and its block chose next (0: no
  // branch), where the run goes on unless next is the end scene. Comes after the
  // block's conditions and draw, before BranchTaken.
  virtual void SceneEnded(int32_t /*scene*/, int32_t /*next*/) {}
  // A branch choice drew draw among ties qualifying records and took record (an
  // index into the ending scene's block).
  virtual void BranchDrawn(int32_t /*record*/, int32_t /*ties*/, int /*draw*/) {}
  // A "|" choice drew: alternative pick (from 0) of count, whose text is chosen;
  // group is true for the alternatives of a parenthesised group.
  virtual void AlternativeTaken(int32_t /*pick*/, int32_t /*count*/, const char* /*chosen*/,
                                bool /*group*/) {}
  // A condition was evaluated: its operands as written, its operator, its truth.
  virtual void ConditionEvaluated(ConditionSite /*site*/, const char* /*left*/,
                                  ConditionOperator /*op*/, const char* /*right*/, bool /*holds*/) {
  }
  // An assignment or an addition changed (or created) the variable in slot;
  // writtenName is the name with its prefix.
  virtual void VariableChanged(const char* /*writtenName*/, int /*slot*/) {}
};

// The observer of every later run, or null (the default).
extern RunObserver* runObserver;

// Hooks through which a tool watches generation runs without changing them
// (vellmoras-cli --lint). Ordinary runs install none: each hook point then costs
// one test of a null pointer, and nothing is allocated or called.
#pragma once

#include <cstdint>

// The engine's messages that become part of a story.
enum class EngineMessage : int32_t {
  SceneNotFound,    // a call command names no scene
  BracketMismatch,  // a scenario line's brackets do not balance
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
};

// The observer of every later run, or null (the default).
extern RunObserver* runObserver;

// The variable store: named variables, each with a string value, a numeric value
// and a use count, chosen by the prefix written before the name ("" string, "%"
// numeric, "%D" numeric in full-width digits, "$" use count in conditions).
//
// The name and value buffers are allocated once, at start-up; a run only resets
// the count of slots in use.
#pragma once

#include <cstdint>

#include "engine/settings.h"

struct VariableStore {
  int32_t count;                       // slots in use this run
  int32_t prepared;                    // slots whose buffers exist
  char* name[kMaxVariables];           // kVariableTextSize + 1 bytes each
  int32_t nameLength[kMaxVariables];   // bytes of the name, kept with it
  char firstByte[kMaxVariables];       // name[0], side by side for look-ups
  char* value[kMaxVariables];          // kVariableTextSize + 1 bytes each
  int32_t valueLength[kMaxVariables];  // bytes of the value, kept with it
  bool valueIsPlain[kMaxVariables];    // the value holds no "|" or "(" byte
  double number[kMaxVariables];        // the numeric value
  int32_t useCount[kMaxVariables];     // prints of a non-empty string value
};

extern VariableStore variableStore;

// Allocates the buffers of every slot once (later calls do nothing). Stops silently
// at the first failed allocation; the store then counts as full at that slot.
int PrepareVariableStore();
// Forgets every variable (the count becomes 0); the buffers stay.
void ResetVariableStore();
// Slot of the first variable in use named name (no prefix), or -1.
int FindVariable(const char* name);
// Takes the next slot for name; -1 after writing the full-store message.
int CreateVariable(const char* name);
// "[name=value]" and "[%name=value]". 1 once the variable exists, 0 when nothing was done.
int AssignVariable(const char* writtenName, const char* value);
// "%name" += number. 1 when added; 0 for a name without "%" or a full store.
int AddToVariable(const char* writtenName, double number);
// "[name]", "[%name]", "[%Dname]". Returns the bytes appended for the value.
int PrintVariable(const char* writtenName);
// First four characters of "%.0lf" of number as full-width digits. Returns bytes appended.
int PrintFullWidth(double number);
// Appends a string value reduced afresh by PickAlternative and ExpandGroups.
int PrintExpandedValue(const char* value);
// Appends the string value of a slot: reduced afresh, or as it stands when it holds
// no "|" or "(" byte (then neither finds anything to reduce; the work is charged as
// their looks for those bytes cost).
int PrintValue(int slot);

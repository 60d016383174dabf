// Command routing by id: every class that answers commands keeps a plain table
// from command id to member function and looks it up before passing the command on
// to its base class.
#pragma once

#include <cstddef>

class CCmdTarget {
 public:
  virtual ~CCmdTarget() = default;
  // Runs this object's handler for the command; true when it had one.
  virtual bool OnCmdMsg(int /*command*/) { return false; }
};

template <class T>
struct CommandEntry {
  int command;
  void (T::*handler)();
};

// Runs the handler that table names for command on target; true when there is one.
template <class T, size_t N>
bool DispatchCommand(T* target, const CommandEntry<T> (&table)[N], int command) {
  for (const CommandEntry<T>& entry : table) {
    if (entry.command == command) {
      (target->*entry.handler)();
      return true;
    }
  }
  return false;
}

// A class that the framework creates by itself (the document template's document,
// frame and view): its name and a factory.
struct CRuntimeClass {
  const char* className;
  CCmdTarget* (*createObject)();
};

template <class T>
constexpr CRuntimeClass RuntimeClassOf(const char* name) {
  return {name, []() -> CCmdTarget* { return new T; }};
}

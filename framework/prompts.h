// The questions the framework asks the user: file names, whether to save changes,
// and error reports. Each is a replaceable function, so that tests can answer them.
#pragma once

#include <QString>
#include <functional>

enum class SaveChangesAnswer { kSave, kDiscard, kCancel };

struct Prompts {
  // The file to open, or an empty text when the user cancels.
  std::function<QString()> askOpenFileName;
  // The file to save to, proposing proposedName; an empty text when the user cancels.
  std::function<QString(const QString& proposedName)> askSaveFileName;
  // Whether to save the changed document titled title before it is discarded.
  std::function<SaveChangesAnswer(const QString& title)> askSaveChanges;
  // Whether to save the document titled title in UTF-8, since its text holds
  // characters that code page 932 cannot hold, the first of them character;
  // false cancels the save.
  std::function<bool(const QString& title, const QString& character)> askSaveAsUtf8;
  // Whether the file named fileName, which holds other text, is to be replaced by
  // the text the program put in the view (the user never changed it); false
  // cancels the save.
  std::function<bool(const QString& fileName)> askReplaceFileText;
  // Tells the user that something failed.
  std::function<void(const QString& message)> reportError;
};

// The prompts in use: file dialogs with no filter and message boxes, until replaced.
Prompts& UserPrompts();
// The standard prompts (as UserPrompts starts with).
Prompts StandardPrompts();

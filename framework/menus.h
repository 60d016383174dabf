// Menus and accelerators from their resource tables: the menu bar a frame shows,
// and the key translation that turns an accelerator into its command before the
// focused widget sees the key.
#pragma once

#include <QObject>
#include <functional>

#include "framework/resources.h"

class QMenuBar;
class QWidget;

using CommandRouter = std::function<void(int command)>;

// A menu bar with the resource's drop-down menus; choosing an item sends its
// command to route. Items carry their prompts from the string table.
QMenuBar* BuildMenuBar(const MenuResource& menu, QWidget* parent, CommandRouter route);

// The key sequence of an accelerator, for display and for matching.
int AcceleratorKeyCombination(const Accelerator& accelerator);

// Translates the accelerators of table for keys pressed anywhere in window (not in
// its dialogs or open menus): the key goes to route as a command and no further.
class AcceleratorTranslator : public QObject {
 public:
  AcceleratorTranslator(const AcceleratorTable& table, QWidget* window, CommandRouter route);
  ~AcceleratorTranslator() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  const AcceleratorTable& table_;
  QWidget* window_;
  CommandRouter route_;
};

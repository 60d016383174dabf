/*
 * Turns menu resources into a Qt menu bar and accelerator tables into an application-wide key
 * filter. Both hand only a command id to the CommandRouter they are given, which the frame points
 * at its RouteCommand. Accelerator entries and pressed keys are compared in the single
 * key-plus-modifier int that AcceleratorKeyCombination makes.
 */
#include "framework/menus.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>

namespace {

// The prompt of a command: the status-bar text before the line feed, the tool tip after.
void SetPrompt(QAction* action, int command) {
  const char* prompt = FindString(command);
  // A command without a string gets no prompt.
  if (prompt == nullptr) return;
  QStringList parts = QString::fromUtf8(prompt).split(QChar('\n'));
  action->setStatusTip(parts.value(0));
  if (parts.size() > 1) action->setToolTip(parts.value(1));
}

}  // namespace

QMenuBar* BuildMenuBar(const MenuResource& menu, QWidget* parent, CommandRouter route) {
  auto* bar = new QMenuBar(parent);
  for (const MenuPopup& popup : menu.popups) {
    QMenu* dropDown = bar->addMenu(QString::fromUtf8(popup.text));
    // The menu shows every separator its resource has, leading or repeated ones too.
    dropDown->setSeparatorsCollapsible(false);
    for (const MenuItem& item : popup.items) {
      // A null text marks a separator.
      if (item.text == nullptr) {
        dropDown->addSeparator();
        continue;
      }
      QAction* action = dropDown->addAction(QString::fromUtf8(item.text));
      action->setData(item.command);
      SetPrompt(action, item.command);
      int command = item.command;
      // The command is captured by value; with bar as the context, the connection ends when the
      // bar is deleted.
      QObject::connect(action, &QAction::triggered, bar, [route, command] { route(command); });
    }
  }
  return bar;
}

int AcceleratorKeyCombination(const Accelerator& accelerator) {
  int modifiers = 0;
  if (accelerator.flags & kShift) modifiers |= Qt::ShiftModifier;
  if (accelerator.flags & kControl) modifiers |= Qt::ControlModifier;
  if (accelerator.flags & kAlt) modifiers |= Qt::AltModifier;
  // Ctrl+S, for example, is Qt::Key_S with Qt::ControlModifier added.
  return accelerator.key | modifiers;
}

AcceleratorTranslator::AcceleratorTranslator(const AcceleratorTable& table, QWidget* window,
                                             CommandRouter route)
    : table_(table), window_(window), route_(std::move(route)) {
  // Installed on the application, so a key reaches the filter before whichever widget has the
  // focus.
  qApp->installEventFilter(this);
}

AcceleratorTranslator::~AcceleratorTranslator() {
  if (qApp) qApp->removeEventFilter(this);
}

bool AcceleratorTranslator::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || QApplication::activePopupWidget() != nullptr) {
    return false;
  }
  auto* widget = qobject_cast<QWidget*>(watched);
  if (widget == nullptr || widget->window() != window_) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  Qt::KeyboardModifiers modifiers =
      key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  int pressed = key->key() | static_cast<int>(modifiers);
  for (const Accelerator& accelerator : table_.entries) {
    if (AcceleratorKeyCombination(accelerator) == pressed) {
      route_(accelerator.command);
      // Returning true eats the key, so the focused widget never gets it.
      return true;
    }
  }
  return false;
}

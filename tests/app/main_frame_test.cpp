// The main frame: its menus, its accelerators and how it looks.
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>

#include "app/resource.h"
#include "app_fixture.h"

namespace {

// Separators are listed as "-", so a whole menu compares as one string list.
QStringList ItemTexts(QMenu* menu) {
  QStringList texts;
  for (QAction* action : menu->actions()) {
    texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
  }
  return texts;
}

}  // namespace

class MainFrame : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    ASSERT_TRUE(Start());
  }
  QList<QMenu*> Menus() const { return Window()->menuBar()->findChildren<QMenu*>(); }
};

TEST_F(MainFrame, MenuBarHoldsFileHelpAndRegeneration) {
  QList<QAction*> menus = Window()->menuBar()->actions();
  ASSERT_EQ(menus.size(), 3);
  EXPECT_EQ(menus[0]->text(), "File&F)");
  EXPECT_EQ(menus[1]->text(), "Help(&H)");
  EXPECT_EQ(menus[2]->text(), "Regeneration");
  // The File menu holds two separators and then Exit, in that order.
  EXPECT_EQ(ItemTexts(menus[0]->menu()), QStringList({"-", "-", "Exit(&X)"}));
  EXPECT_EQ(ItemTexts(menus[1]->menu()), QStringList({"Version (Vellmoras) (&A)..."}));
  EXPECT_EQ(ItemTexts(menus[2]->menu()), QStringList({"Regeneration"}));
}

TEST_F(MainFrame, FileMenuShowsBothSeparatorsBeforeExit) {
  QMenu* file = Window()->menuBar()->actions()[0]->menu();
  file->popup(Window()->geometry().center());
  // actionGeometry is only checked once the popup is laid out and exposed, so the test waits for
  // that before reading any item.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(file));
  int previousBottom = 0;
  for (QAction* action : file->actions()) {
    SCOPED_TRACE(action->isSeparator() ? "separator" : action->text().toStdString());
    QRect shown = file->actionGeometry(action);
    EXPECT_GT(shown.height(), 0);
    // Every item, separators included, must have height and start at or below the previous item's
    // bottom, so none is collapsed or drawn over another.
    EXPECT_GE(shown.top(), previousBottom);
    previousBottom = shown.bottom();
  }
  file->close();
}

TEST_F(MainFrame, AltFOpensTheFileMenu) {
  Window()->activateWindow();
  // The Alt+F key click goes to the active window, so the test waits until the main window is
  // active before sending it.
  ASSERT_TRUE(QTest::qWaitForWindowActive(Window()));
  QTest::keyClick(Window(), Qt::Key_F, Qt::AltModifier);
  QWidget* popup = QApplication::activePopupWidget();
  ASSERT_NE(popup, nullptr);
  // The open popup must be the File menu itself, not merely some popup.
  EXPECT_EQ(popup, Window()->menuBar()->actions()[0]->menu());
  popup->close();
}

TEST_F(MainFrame, RegenerationItemMakesANewStory) {
  View()->SetWindowText("old text");
  // Triggers the first action of the third menu-bar entry directly, as clicking the menu item
  // would.
  Window()->menuBar()->actions()[2]->menu()->actions()[0]->trigger();
  EXPECT_EQ(ViewText(), Story());
  // Checked as well because, if the story text were "old text", the first expectation would hold
  // without any replacement.
  EXPECT_NE(ViewText(), "old text");
}

struct AcceleratorCase {
  const char* name;
  int key;
  Qt::KeyboardModifiers modifiers;
};

// Each accelerator, pressed in the view, does its command.
TEST_F(MainFrame, AcceleratorsDoTheirCommands) {
  // Each table pairs two accelerators for one command, and each is checked on a freshly set text.
  const AcceleratorCase kUndo[] = {{"Ctrl+Z", Qt::Key_Z, Qt::ControlModifier},
                                   {"Alt+Backspace", Qt::Key_Backspace, Qt::AltModifier}};
  for (const AcceleratorCase& c : kUndo) {
    SCOPED_TRACE(c.name);
    View()->SetWindowText("abc");
    Edit()->moveCursor(QTextCursor::End);
    QTest::keyClicks(Edit(), "x");
    Press(c.key, c.modifiers);
    // Undo removes only the typed "x"; the text set by the program stays.
    EXPECT_EQ(ViewText(), "abc");
  }
  const AcceleratorCase kCut[] = {{"Ctrl+X", Qt::Key_X, Qt::ControlModifier},
                                  {"Shift+Delete", Qt::Key_Delete, Qt::ShiftModifier}};
  for (const AcceleratorCase& c : kCut) {
    SCOPED_TRACE(c.name);
    View()->SetWindowText("cut me");
    Edit()->selectAll();
    Press(c.key, c.modifiers);
    EXPECT_EQ(ViewText(), "");
    EXPECT_EQ(QApplication::clipboard()->text(), "cut me");
  }
  const AcceleratorCase kCopy[] = {{"Ctrl+C", Qt::Key_C, Qt::ControlModifier},
                                   {"Ctrl+Insert", Qt::Key_Insert, Qt::ControlModifier}};
  for (const AcceleratorCase& c : kCopy) {
    SCOPED_TRACE(c.name);
    // The clipboard is cleared first and each case copies its own name, so a previous case's copy
    // cannot satisfy the check.
    QApplication::clipboard()->clear();
    View()->SetWindowText(c.name);
    Edit()->selectAll();
    Press(c.key, c.modifiers);
    EXPECT_EQ(QApplication::clipboard()->text(), c.name);
  }
  const AcceleratorCase kPaste[] = {{"Ctrl+V", Qt::Key_V, Qt::ControlModifier},
                                    {"Shift+Insert", Qt::Key_Insert, Qt::ShiftModifier}};
  for (const AcceleratorCase& c : kPaste) {
    SCOPED_TRACE(c.name);
    QApplication::clipboard()->setText("pasted");
    View()->SetWindowText("");
    Press(c.key, c.modifiers);
    EXPECT_EQ(ViewText(), "pasted");
  }
}

TEST_F(MainFrame, FileAcceleratorsReachTheDocumentCommands) {
  View()->SetWindowText("old text");
  // "old text" was set by the program, so New asks nothing and shows a new story at once.
  Press(Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(ViewText(), Story());
  Press(Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(openAsked_, 1);
  Press(Qt::Key_S, Qt::ControlModifier);
  // Ctrl+O asks for a file once, and Ctrl+S on an untitled document asks once for a name.
  EXPECT_EQ(saveAsked_, 1);
}

TEST_F(MainFrame, PaneKeysLeaveTheViewAlone) {
  std::string before = ViewText();
  Press(Qt::Key_F6);
  Press(Qt::Key_F6, Qt::ShiftModifier);
  EXPECT_EQ(ViewText(), before);
  EXPECT_TRUE(Edit()->hasFocus() || !QApplication::focusWidget());
  // F6 and Shift+F6 change no text and open no file, save or save-changes question.
  EXPECT_EQ(openAsked_ + saveAsked_ + saveChangesAsked_, 0);
}

TEST_F(MainFrame, ScreenshotOfTheMainWindow) {
  Window()->resize(640, 420);
  // Events are processed so that the resize is laid out before the grab; the fixed size keeps each
  // screenshot the same size.
  QApplication::processEvents();
  QDir().mkpath(VELLMORAS_SCREENSHOT_DIR);
  QString path = QStringLiteral(VELLMORAS_SCREENSHOT_DIR "/main_window.png");
  EXPECT_TRUE(Window()->grab().save(path));
}

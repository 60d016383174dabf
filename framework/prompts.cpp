/*
 * Provides the framework's standard prompts: Qt file dialogs and message boxes over the active
 * window, titled with the application's string-table title. Each prompt first checks whether the
 * application is ending its session and, if so, returns its cancel answer without showing
 * anything. UserPrompts holds one Prompts made on first use, whose fields callers may replace.
 */
#include "framework/prompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "framework/ids.h"
#include "framework/resources.h"
#include "framework/win_app.h"

namespace {

QString AppTitle() {
  const char* title = FindString(AFX_IDS_APP_TITLE);
  // Without a string-table title, the application's name is used.
  return title ? QString::fromUtf8(title) : QApplication::applicationName();
}

SaveChangesAnswer AskSaveChanges(const QString& title) {
  QMessageBox::StandardButton answer = QMessageBox::warning(
      QApplication::activeWindow(), AppTitle(), QObject::tr("Save changes to %1?").arg(title),
      QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
  if (answer == QMessageBox::Save) return SaveChangesAnswer::kSave;
  // Any button other than Save or Discard, and closing the box, counts as a cancel.
  if (answer == QMessageBox::Discard) return SaveChangesAnswer::kDiscard;
  return SaveChangesAnswer::kCancel;
}

bool AskSaveAsUtf8(const QString& title, const QString& character) {
  QMessageBox box(QMessageBox::Warning, AppTitle(),
                  QObject::tr("%1 holds characters that code page 932 cannot hold, such as "
                              "\"%2\".\nSave it as UTF-8? It opens again as UTF-8.")
                      .arg(title, character),
                  QMessageBox::Cancel, QApplication::activeWindow());
  QPushButton* utf8 = box.addButton(QObject::tr("Save as UTF-8"), QMessageBox::AcceptRole);
  // Save as UTF-8 is the default; Cancel or closing the box returns false.
  box.setDefaultButton(utf8);
  box.exec();
  return box.clickedButton() == utf8;
}

bool AskReplaceFileText(const QString& fileName) {
  QMessageBox box(QMessageBox::Warning, AppTitle(),
                  QObject::tr("%1 holds other text. Replace it with this story?").arg(fileName),
                  QMessageBox::Cancel, QApplication::activeWindow());
  QPushButton* replace = box.addButton(QObject::tr("Replace"), QMessageBox::AcceptRole);
  // Cancel is the default here, so pressing Enter alone never replaces the file.
  box.setDefaultButton(QMessageBox::Cancel);
  box.exec();
  return box.clickedButton() == replace;
}

bool NoOneToAsk() {
  const CWinApp* app = AfxGetApp();
  // Without an application object, the prompts are shown as usual.
  return app != nullptr && app->IsEndingSession();
}

}  // namespace

// Once the session ends (a signal, the window system gone) no one may be there to
// answer: every question is answered as cancelled, without a window.
Prompts StandardPrompts() {
  Prompts prompts;
  prompts.askOpenFileName = [] {
    // An empty name reads to callers like a cancelled dialog.
    if (NoOneToAsk()) return QString();
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), QObject::tr("Open"));
  };
  prompts.askSaveFileName = [](const QString& proposedName) {
    if (NoOneToAsk()) return QString();
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), QObject::tr("Save As"),
                                        proposedName);
  };
  prompts.askSaveChanges = [](const QString& title) {
    return NoOneToAsk() ? SaveChangesAnswer::kCancel : AskSaveChanges(title);
  };
  prompts.askSaveAsUtf8 = [](const QString& title, const QString& character) {
    // The check runs first, so an ending session gives false, which cancels the save without
    // showing a box.
    return !NoOneToAsk() && AskSaveAsUtf8(title, character);
  };
  prompts.askReplaceFileText = [](const QString& fileName) {
    return !NoOneToAsk() && AskReplaceFileText(fileName);
  };
  prompts.reportError = [](const QString& message) {
    if (NoOneToAsk()) return;
    QMessageBox::critical(QApplication::activeWindow(), AppTitle(), message);
  };
  return prompts;
}

Prompts& UserPrompts() {
  // Built once, on the first call; later changes to its fields last for the rest of the run.
  static Prompts prompts = StandardPrompts();
  return prompts;
}

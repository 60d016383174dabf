#include "framework/prompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

#include "framework/ids.h"
#include "framework/resources.h"

namespace {

QString AppTitle() {
  const char* title = FindString(AFX_IDS_APP_TITLE);
  return title ? QString::fromUtf8(title) : QApplication::applicationName();
}

SaveChangesAnswer AskSaveChanges(const QString& title) {
  QMessageBox::StandardButton answer = QMessageBox::warning(
      QApplication::activeWindow(), AppTitle(),
      QObject::tr("Save changes to %1?").arg(title),
      QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
  if (answer == QMessageBox::Save) return SaveChangesAnswer::kSave;
  if (answer == QMessageBox::Discard) return SaveChangesAnswer::kDiscard;
  return SaveChangesAnswer::kCancel;
}

}  // namespace

Prompts StandardPrompts() {
  Prompts prompts;
  prompts.askOpenFileName = [] {
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), QObject::tr("Open"));
  };
  prompts.askSaveFileName = [](const QString& proposedName) {
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), QObject::tr("Save As"),
                                        proposedName);
  };
  prompts.askSaveChanges = AskSaveChanges;
  prompts.reportError = [](const QString& message) {
    QMessageBox::critical(QApplication::activeWindow(), AppTitle(), message);
  };
  return prompts;
}

Prompts& UserPrompts() {
  static Prompts prompts = StandardPrompts();
  return prompts;
}

#include "framework/prompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "framework/ids.h"
#include "framework/resources.h"

namespace {

QString AppTitle() {
  const char* title = FindString(AFX_IDS_APP_TITLE);
  return title ? QString::fromUtf8(title) : QApplication::applicationName();
}

SaveChangesAnswer AskSaveChanges(const QString& title) {
  QMessageBox::StandardButton answer = QMessageBox::warning(
      QApplication::activeWindow(), AppTitle(), QObject::tr("Save changes to %1?").arg(title),
      QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
  if (answer == QMessageBox::Save) return SaveChangesAnswer::kSave;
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
  box.setDefaultButton(utf8);
  box.exec();
  return box.clickedButton() == utf8;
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
  prompts.askSaveAsUtf8 = AskSaveAsUtf8;
  prompts.reportError = [](const QString& message) {
    QMessageBox::critical(QApplication::activeWindow(), AppTitle(), message);
  };
  return prompts;
}

Prompts& UserPrompts() {
  static Prompts prompts = StandardPrompts();
  return prompts;
}

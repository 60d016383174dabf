// Fixture of the desktop program's tests: each test runs in a temporary working
// directory (where the statistics file lands), answers the framework's prompts
// itself, and starts the application object as the program does.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <string>

#include "app/main_frame.h"
#include "app/my_vellmora_app.h"
#include "app/my_vellmora_doc.h"
#include "app/my_vellmora_view.h"
#include "engine/engine.h"
#include "framework/doc_template.h"
#include "framework/profile.h"
#include "framework/prompts.h"

class AppFixture : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(workDir_.isValid());
    previousDir_ = QDir::currentPath();
    QDir::setCurrent(workDir_.path());
    engineSettings = EngineSettings{};
    Prompts& prompts = UserPrompts();
    prompts.askOpenFileName = [this] {
      ++openAsked_;
      return openAnswer_;
    };
    prompts.askSaveFileName = [this](const QString& proposedName) {
      ++saveAsked_;
      proposedName_ = proposedName;
      return saveAnswer_;
    };
    prompts.askSaveChanges = [this](const QString& title) {
      ++saveChangesAsked_;
      saveChangesTitle_ = title;
      return saveChangesAnswer_;
    };
    prompts.askSaveAsUtf8 = [this](const QString&, const QString& character) {
      utf8Asked_ << character;
      return utf8Answer_;
    };
    prompts.askReplaceFileText = [this](const QString& fileName) {
      replaceAsked_ << fileName;
      return replaceAnswer_;
    };
    prompts.reportError = [this](const QString& message) { errors_ << message; };
  }

  void TearDown() override {
    theApp.DestroyDocuments();
    // The window's placement and the zoom a test left are not the next test's.
    Profile().remove(QStringLiteral("Settings"));
    UserPrompts() = StandardPrompts();
    QDir::setCurrent(previousDir_);
  }

  // Starts the program with the given arguments; returns InitInstance's result.
  bool Start(const QStringList& arguments = {}) {
    theApp.SetArguments(arguments);
    return theApp.InitInstance();
  }

  CFrameWnd* Frame() const { return theApp.GetMainWnd(); }
  QMainWindow* Window() const { return Frame() ? Frame()->Window() : nullptr; }
  CEditView* View() const { return Frame() ? Frame()->GetActiveView() : nullptr; }
  CDocument* Document() const { return Frame() ? Frame()->GetActiveDocument() : nullptr; }
  QPlainTextEdit* Edit() const { return View() ? View()->EditControl() : nullptr; }

  // The view's whole text, as the document would store it.
  std::string ViewText() const {
    std::string text(static_cast<size_t>(View()->GetWindowTextLength()) + 1, '\0');
    int length = View()->GetWindowText(text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<size_t>(length));
    return text;
  }

  std::string Story() const { return storyBuffer.text; }
  // The document's start name, or "" without a document.
  std::string StartName() const {
    const auto* document = dynamic_cast<const CMyVellmoraDoc*>(Document());
    return document != nullptr ? document->StartName() : std::string();
  }

  // Writes bytes to name in the working directory; returns the file's path.
  QString WriteFile(const QString& name, const std::string& bytes) const {
    QString path = QDir(workDir_.path()).filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return path;
  }

  std::string ReadFile(const QString& path) const {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll().toStdString();
  }

  // Presses a key in the view, as the user does.
  void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(Edit(), static_cast<Qt::Key>(key), modifiers);
  }

  QString WorkPath(const QString& name) const { return QDir(workDir_.path()).filePath(name); }

  QTemporaryDir workDir_;
  QString previousDir_;
  QString openAnswer_;
  QString saveAnswer_;
  SaveChangesAnswer saveChangesAnswer_ = SaveChangesAnswer::kDiscard;
  bool utf8Answer_ = false;
  int saveChangesAsked_ = 0;
  QString saveChangesTitle_;
  QString proposedName_;
  QStringList utf8Asked_;  // the character each UTF-8 question named
  bool replaceAnswer_ = true;
  QStringList replaceAsked_;  // the file each question before replacing its text named
  int openAsked_ = 0;
  int saveAsked_ = 0;
  QStringList errors_;
};

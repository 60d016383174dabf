// The document framework: the modified flag, the save-changes question before New,
// Open and Exit, and file errors that leave the document as it was.
#include <QFileInfo>
#include <functional>

#include "app/resource.h"
#include "app_fixture.h"
#include "fixtures/scene_table_builder.h"

class DocumentFramework : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    ASSERT_TRUE(Start());
  }
  void TypeSomething() {
    Edit()->moveCursor(QTextCursor::End);
    QTest::keyClicks(Edit(), "typed");
  }
};

// Text that the program itself puts into the view never marks the document as
// modified, whatever the text; only the user's edits do. Scene 1 of the scenario
// installed here tells the story of each case, so every command shows it.
class ProgramText : public AppFixture {
 protected:
  void TearDown() override {
    AppFixture::TearDown();
    InstallSceneTable(BuiltinSceneTable());
  }
  // Installs a scenario whose scene 1 prints lines and ends the run.
  void InstallStory(const std::vector<std::string>& lines) {
    table_ = std::make_unique<SceneTableBuilder>();
    table_->Add("start", lines, {{kEndScene}});
    table_->FillTo(kEndScene);
    table_->Install();
  }
  void TypeSomething() {
    Edit()->moveCursor(QTextCursor::End);
    QTest::keyClicks(Edit(), "typed");
  }
  std::unique_ptr<SceneTableBuilder> table_;
};

struct StoryCase {
  const char* name;
  std::vector<std::string> lines;
};

struct ProgramTextCommand {
  const char* name;
  std::function<void()> run;
};

TEST_F(ProgramText, NeverMarksTheDocumentModified) {
  const std::vector<std::string> kLongStory(2000, std::string(100, 'x'));
  const StoryCase kStories[] = {
      {"empty story", {}},
      {"short story", {"A story."}},
      {"long story", kLongStory},
  };
  // Each command runs after the view has shown program text and after the user has
  // typed; a question about typed text is answered "Discard".
  const ProgramTextCommand kCommands[] = {
      {"first story", [this] { ASSERT_TRUE(Start()); }},
      {"first story of a file",
       [this] { ASSERT_TRUE(Start({WriteFile("start.txt", "nothing\r\n")})); }},
      {"Regeneration", [this] { Frame()->RouteCommand(ID_REGENERATION); }},
      {"Regeneration of the same story",
       [this] {
         Frame()->RouteCommand(ID_REGENERATION);
         Frame()->RouteCommand(ID_REGENERATION);
       }},
      {"New", [this] { Press(Qt::Key_N, Qt::ControlModifier); }},
      {"Open",
       [this] {
         openAnswer_ = WriteFile("opened.txt", "nothing\r\n");
         Press(Qt::Key_O, Qt::ControlModifier);
       }},
      {"story after Save",
       [this] {
         saveAnswer_ = WorkPath("saved.txt");
         Press(Qt::Key_S, Qt::ControlModifier);
       }},
  };
  for (const StoryCase& story : kStories) {
    InstallStory(story.lines);
    for (const ProgramTextCommand& command : kCommands) {
      for (bool typed : {false, true}) {
        SCOPED_TRACE(std::string(story.name) + ", " + command.name + (typed ? ", typed" : ""));
        if (Frame() == nullptr) {
          ASSERT_TRUE(Start());
        }
        View()->SetWindowText("text shown before");
        if (typed) TypeSomething();
        ASSERT_EQ(Document()->IsModified(), typed);
        if (std::string_view(command.name).starts_with("first story")) theApp.DestroyDocuments();
        command.run();
        EXPECT_EQ(ViewText(), Story());
        EXPECT_FALSE(Document()->IsModified());
        EXPECT_FALSE(Edit()->document()->isModified());
        // The document still follows the user's edits.
        TypeSomething();
        EXPECT_TRUE(Document()->IsModified());
        View()->SetWindowText("");
        EXPECT_FALSE(Document()->IsModified());
      }
    }
  }
}

struct DiscardCase {
  const char* name;
  int command;
};

TEST_F(DocumentFramework, AsksBeforeDiscardingTypedText) {
  const DiscardCase kCases[] = {{"new", ID_FILE_NEW},
                                {"open", ID_FILE_OPEN},
                                {"Regeneration", ID_REGENERATION},
                                {"exit", ID_APP_EXIT}};
  for (const DiscardCase& c : kCases) {
    SCOPED_TRACE(c.name);
    saveChangesAsked_ = 0;
    openAsked_ = 0;
    // Unmodified: no question.
    View()->SetWindowText("shown");
    if (c.command != ID_APP_EXIT) {
      Frame()->RouteCommand(c.command);
      EXPECT_EQ(saveChangesAsked_, 0);
      openAsked_ = 0;
    }
    // Modified and cancelled: the text stays.
    TypeSomething();
    std::string typed = ViewText();
    saveChangesAnswer_ = SaveChangesAnswer::kCancel;
    Frame()->RouteCommand(c.command);
    EXPECT_EQ(saveChangesAsked_, 1);
    EXPECT_EQ(saveChangesTitle_, "Untitled");
    EXPECT_EQ(ViewText(), typed);
    EXPECT_TRUE(Window()->isVisible());
    EXPECT_EQ(openAsked_, 0);
    // Modified and discarded: the command goes on.
    saveChangesAnswer_ = SaveChangesAnswer::kDiscard;
    if (c.command == ID_APP_EXIT) break;
    Frame()->RouteCommand(c.command);
    EXPECT_EQ(saveChangesAsked_, 2);
    EXPECT_EQ(openAsked_, c.command == ID_FILE_OPEN ? 1 : 0);
  }
}

TEST_F(DocumentFramework, SaveAsProposesTheTitleInTheCurrentFolderOrTheFile) {
  EXPECT_EQ(Document()->GetTitle(), "Untitled");
  Frame()->RouteCommand(ID_FILE_SAVE);
  EXPECT_EQ(proposedName_, WorkPath("Untitled.txt"));
  saveAnswer_ = WorkPath("named.txt");
  Frame()->RouteCommand(ID_FILE_SAVE_AS);
  Frame()->RouteCommand(ID_FILE_SAVE_AS);
  EXPECT_EQ(proposedName_, saveAnswer_);
}

struct Utf8Case {
  const char* name;
  const char* text;     // UTF-8, with a character code page 932 cannot hold
  const char* missing;  // the first such character
};

const Utf8Case kUtf8Cases[] = {
    {"accent", "caf\u00E9 au lait", "\u00E9"},
    {"fraction", "\u00BD cup", "\u00BD"},
    {"euro", "5 \u20AC, \u3042", "\u20AC"},
    {"emoji", "smile \U0001F600", "\U0001F600"},
};

// Typed or pasted text that code page 932 cannot hold is never saved with "?" in
// its place: the user is asked, and cancelling keeps the text and the old file.
TEST_F(DocumentFramework, TextBeyondCodePage932IsSavedOnlyAsUtf8WhenTheUserAgrees) {
  for (const Utf8Case& c : kUtf8Cases) {
    SCOPED_TRACE(c.name);
    utf8Asked_.clear();
    const QString text = QString::fromUtf8(c.text) + "\nsecond line";
    Edit()->selectAll();
    Edit()->insertPlainText(text);
    saveAnswer_ = WriteFile("old.txt", "old");
    utf8Answer_ = false;
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(utf8Asked_, QStringList{QString::fromUtf8(c.missing)});
    EXPECT_EQ(ReadFile(saveAnswer_), "old");
    EXPECT_TRUE(errors_.isEmpty());
    EXPECT_EQ(Edit()->toPlainText(), text);
    EXPECT_TRUE(Document()->IsModified());
    // The same answer when the text is saved before a new document: it stays.
    saveChangesAnswer_ = SaveChangesAnswer::kSave;
    Frame()->RouteCommand(ID_FILE_NEW);
    EXPECT_EQ(Edit()->toPlainText(), text);
    EXPECT_EQ(ReadFile(saveAnswer_), "old");
    saveChangesAnswer_ = SaveChangesAnswer::kDiscard;

    utf8Answer_ = true;
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(ReadFile(saveAnswer_), std::string(c.text) + "\r\nsecond line");
    EXPECT_EQ(ViewText(), Story());
    EXPECT_FALSE(Document()->IsModified());
    Frame()->RouteCommand(ID_FILE_NEW);
  }
}

TEST_F(DocumentFramework, Utf8FileOpensAsUtf8AndIsSavedUnchangedAsItCame) {
  engineSettings.regenerateOnLoadAndSave = false;
  for (const Utf8Case& c : kUtf8Cases) {
    SCOPED_TRACE(c.name);
    const std::string bytes = std::string(c.text) + "\nsecond line\n";
    openAnswer_ = WriteFile("utf8.txt", bytes);
    Press(Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(Edit()->toPlainText(), QString::fromUtf8(bytes));
    EXPECT_FALSE(Document()->IsModified());
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(ReadFile(openAnswer_), bytes);
    // An edit is written in UTF-8 too, as the file was, without a question.
    Edit()->moveCursor(QTextCursor::End);
    Edit()->insertPlainText(QString::fromUtf8("\u00BD"));
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(ReadFile(openAnswer_), bytes + "\xC2\xBD");
    EXPECT_TRUE(utf8Asked_.isEmpty());
    EXPECT_TRUE(errors_.isEmpty());
  }
}

TEST_F(DocumentFramework, AnsweringSaveWritesTheTextBeforeTheNewStory) {
  TypeSomething();
  std::string typed = ViewText();
  saveChangesAnswer_ = SaveChangesAnswer::kSave;
  saveAnswer_ = WorkPath("kept.txt");
  Frame()->RouteCommand(ID_FILE_NEW);
  EXPECT_EQ(ReadFile(saveAnswer_), typed);
  EXPECT_EQ(ViewText(), Story());
  EXPECT_EQ(StartName(), "");
}

TEST_F(DocumentFramework, SaveThatCannotWriteKeepsTheText) {
  TypeSomething();
  std::string typed = ViewText();
  saveAnswer_ = WorkPath("no such folder/file.txt");
  Frame()->RouteCommand(ID_FILE_SAVE);
  ASSERT_EQ(errors_.size(), 1);
  EXPECT_TRUE(errors_[0].contains("file.txt"));
  EXPECT_EQ(ViewText(), typed);
  EXPECT_TRUE(Document()->IsModified());
  EXPECT_TRUE(Document()->GetPathName().isEmpty());
}

TEST_F(DocumentFramework, OpenThatCannotReadKeepsTheDocument) {
  std::string before = ViewText();
  openAnswer_ = WorkPath("missing.txt");
  Frame()->RouteCommand(ID_FILE_OPEN);
  EXPECT_EQ(errors_.size(), 1);
  EXPECT_EQ(ViewText(), before);
  EXPECT_EQ(Frame(), theApp.GetMainWnd());
}

TEST_F(DocumentFramework, SaveReplacesAnExistingFileWhole) {
  saveAnswer_ = WriteFile("old.txt", std::string(1000, 'x'));
  View()->SetWindowText("short");
  Frame()->RouteCommand(ID_FILE_SAVE);
  EXPECT_EQ(ReadFile(saveAnswer_), "short");
  EXPECT_TRUE(errors_.isEmpty());
}

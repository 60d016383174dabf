// The document framework: the modified flag, the save-changes question before New,
// Open and Exit, and file errors that leave the document as it was.
#include <QFileInfo>

#include "app_fixture.h"
#include "app/resource.h"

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

TEST_F(DocumentFramework, StoriesLeaveItUnmodifiedAndTypingMarksIt) {
  EXPECT_FALSE(Document()->IsModified());
  Frame()->RouteCommand(ID_REGENERATION);
  EXPECT_FALSE(Document()->IsModified());
  TypeSomething();
  EXPECT_TRUE(Document()->IsModified());
  Frame()->RouteCommand(ID_REGENERATION);
  EXPECT_FALSE(Document()->IsModified());
}

struct DiscardCase {
  const char* name;
  int command;
};

TEST_F(DocumentFramework, AsksBeforeDiscardingTypedText) {
  const DiscardCase kCases[] = {
      {"new", ID_FILE_NEW}, {"open", ID_FILE_OPEN}, {"exit", ID_APP_EXIT}};
  for (const DiscardCase& c : kCases) {
    SCOPED_TRACE(c.name);
    saveChangesAsked_ = 0;
    openAsked_ = 0;
    // Unmodified: no question.
    Frame()->RouteCommand(ID_REGENERATION);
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

TEST_F(DocumentFramework, AnsweringSaveWritesTheTextBeforeTheNewStory) {
  TypeSomething();
  std::string typed = ViewText();
  saveChangesAnswer_ = SaveChangesAnswer::kSave;
  saveAnswer_ = WorkPath("kept.txt");
  Frame()->RouteCommand(ID_FILE_NEW);
  EXPECT_EQ(ReadFile(saveAnswer_), typed);
  EXPECT_EQ(ViewText(), Story());
  EXPECT_STREQ(startName, "");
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

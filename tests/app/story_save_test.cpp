// Saving when the view shows a story: a file's own text is replaced by a story only
// when the user agrees, and a Regeneration whose question is answered "Save" shows
// one story, counted once.
#include <QFileInfo>

#include "app/resource.h"
#include "app_fixture.h"
#include "engine/scene_state.h"
#include "fixtures/scene_table_builder.h"

class StorySave : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    // Scene 1 goes on to the scene of the two seen less often, so that one story
    // differs from the next; the visits of those two count the stories told.
    table_.Add("start", {}, {{2}, {3}});
    table_.Add("named", {"A named story."}, {{kEndScene}});
    table_.Add("other", {"Another story."}, {{kEndScene}});
    table_.FillTo(kEndScene);
    table_.Install();
  }
  void TearDown() override {
    AppFixture::TearDown();
    InstallSceneTable(BuiltinSceneTable());
  }
  int32_t StoriesTold() const { return sceneState.visits[1] + sceneState.visits[2]; }
  void TypeText(const QString& text) {
    Edit()->selectAll();
    QTest::keyClicks(Edit(), text);
  }

  SceneTableBuilder table_;
};

struct ReplaceCase {
  const char* name;
  bool answer;
};

// notes.md opened from the command line or with Ctrl+O shows a story; Ctrl+S would
// write that story over the notes: the user is asked, naming the file.
TEST_F(StorySave, AsksBeforeAStoryReplacesAFilesOtherText) {
  const std::string notes = "My notes.\nDo not lose them.\n";
  const ReplaceCase kCases[] = {{"Replace", true}, {"Cancel", false}};
  for (const ReplaceCase& c : kCases) {
    for (bool fromCommandLine : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (fromCommandLine ? ", command line" : ", Ctrl+O"));
      replaceAsked_.clear();
      const QString path = WriteFile("notes.md", notes);
      if (fromCommandLine) {
        ASSERT_TRUE(Start({path}));
      } else {
        ASSERT_TRUE(Start());
        openAnswer_ = path;
        Press(Qt::Key_O, Qt::ControlModifier);
      }
      const std::string shown = ViewText();
      const std::string startName = StartName();
      const int32_t told = StoriesTold();
      replaceAnswer_ = c.answer;
      Press(Qt::Key_S, Qt::ControlModifier);
      EXPECT_EQ(replaceAsked_, QStringList{"notes.md"});
      EXPECT_EQ(saveAsked_, 0);  // the document's own file: no file dialog
      EXPECT_TRUE(errors_.isEmpty());
      if (c.answer) {
        EXPECT_EQ(ReadFile(path), shown);
        EXPECT_EQ(StoriesTold(), told + 1);  // the story after the save
      } else {
        EXPECT_EQ(ReadFile(path), notes);
        EXPECT_EQ(ViewText(), shown);
        EXPECT_EQ(StartName(), startName);
        EXPECT_EQ(StoriesTold(), told);
        EXPECT_FALSE(Document()->IsModified());
      }
      theApp.DestroyDocuments();
    }
  }
}

// After a story is saved, the view shows the next one; a second Ctrl+S would write
// it over the first: asked too. Saving the same bytes again, or text the user
// typed, or into a name the file dialog gave, asks nothing here.
TEST_F(StorySave, SecondSaveOfTheNextStoryAsksAndTypedTextDoesNot) {
  ASSERT_TRUE(Start());
  saveAnswer_ = WorkPath("story.txt");
  const std::string first = ViewText();
  Press(Qt::Key_S, Qt::ControlModifier);  // a new name from the file dialog
  EXPECT_EQ(saveAsked_, 1);
  EXPECT_TRUE(replaceAsked_.isEmpty());
  EXPECT_EQ(ReadFile(saveAnswer_), first);
  EXPECT_NE(ViewText(), first);

  replaceAnswer_ = false;
  Press(Qt::Key_S, Qt::ControlModifier);  // the next story, over the saved one
  EXPECT_EQ(replaceAsked_, QStringList{"story.txt"});
  EXPECT_EQ(ReadFile(saveAnswer_), first);

  // The view's story and the file's bytes are the same: nothing to lose.
  WriteFile("story.txt", ViewText());
  replaceAsked_.clear();
  Press(Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(replaceAsked_.isEmpty());

  TypeText("typed by the user");
  Press(Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(replaceAsked_.isEmpty());
  EXPECT_EQ(ReadFile(saveAnswer_), "typed by the user");

  // Save As into an existing file: the file dialog has asked already.
  saveAnswer_ = WriteFile("other.txt", "other text");
  const std::string shown = ViewText();
  Frame()->RouteCommand(ID_FILE_SAVE_AS);
  EXPECT_TRUE(replaceAsked_.isEmpty());
  EXPECT_EQ(ReadFile(saveAnswer_), shown);
}

// Regeneration asks before typed text goes; answered "Save", the save shows a story
// from the saved text's first line, and that is the Regeneration's story.
TEST_F(StorySave, RegenerationAnsweredSaveTellsOneStory) {
  ASSERT_TRUE(Start());
  TypeText("named");
  saveChangesAnswer_ = SaveChangesAnswer::kSave;
  saveAnswer_ = WorkPath("typed.txt");
  const int32_t told = StoriesTold();
  const int32_t named = sceneState.visits[1];
  Frame()->RouteCommand(ID_REGENERATION);
  EXPECT_EQ(saveChangesAsked_, 1);
  EXPECT_EQ(ReadFile(saveAnswer_), "named");
  EXPECT_EQ(StoriesTold(), told + 1);
  EXPECT_EQ(sceneState.visits[1], named + 1);
  EXPECT_EQ(ViewText(), "A named story.\r\n");
  EXPECT_EQ(StartName(), "named");
  EXPECT_FALSE(Document()->IsModified());

  // Answered "Discard", the Regeneration tells its own story, once.
  TypeText("typed again");
  saveChangesAnswer_ = SaveChangesAnswer::kDiscard;
  Frame()->RouteCommand(ID_REGENERATION);
  EXPECT_EQ(StoriesTold(), told + 2);
  EXPECT_EQ(ViewText(), "A named story.\r\n");
}

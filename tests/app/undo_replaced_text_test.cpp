// Getting a text back: the program's own replacements of the view's text
// (Regeneration, New, Open, the story after Save) are steps of the view's undo
// history, several deep; the modified flag follows the text that undo and redo
// bring back, and only the text comes back.
#include <functional>

#include "app/resource.h"
#include "app_fixture.h"

class UndoReplacedText : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    ASSERT_TRUE(Start());
  }
  void Undo() { Press(Qt::Key_Z, Qt::ControlModifier); }
  void Redo() { Press(Qt::Key_Y, Qt::ControlModifier); }
  QString Shown() const { return Edit()->toPlainText(); }
  uint64_t StoriesShown() const {
    return dynamic_cast<const CMyVellmoraDoc*>(Document())->StoriesShown();
  }
  // What the user would see and what the document would do with it.
  struct TextState {
    QString shown;
    std::string bytes;
    bool modified;
  };
  TextState State() const { return {Shown(), ViewText(), Document()->IsModified()}; }
  void ExpectState(const TextState& expected) const {
    EXPECT_EQ(Shown(), expected.shown);
    EXPECT_EQ(ViewText(), expected.bytes);
    EXPECT_EQ(Document()->IsModified(), expected.modified);
    EXPECT_EQ(Edit()->document()->isModified(), expected.modified);
  }
};

struct ReplacingCommand {
  const char* name;
  bool savesText;  // the text it replaces is in a file afterwards
  std::function<void()> run;
};

TEST_F(UndoReplacedText, UndoAndRedoCrossEveryReplacementOfTheText) {
  const ReplacingCommand kCommands[] = {
      {"Regeneration", false, [this] { Frame()->RouteCommand(ID_REGENERATION); }},
      {"New", false, [this] { Press(Qt::Key_N, Qt::ControlModifier); }},
      {"Open", false,
       [this] {
         openAnswer_ = WriteFile("start.txt", "vellmora_novels\r\n");
         Press(Qt::Key_O, Qt::ControlModifier);
       }},
      {"story after Save", true,
       [this] {
         saveAnswer_ = WorkPath("saved.txt");
         Press(Qt::Key_S, Qt::ControlModifier);
       }},
  };
  for (const ReplacingCommand& command : kCommands) {
    // The text replaced is a story the program set, or the user's own text typed
    // over one (the question before it goes is answered "Discard").
    for (bool typed : {false, true}) {
      SCOPED_TRACE(std::string(command.name) + (typed ? ", typed text" : ", story"));
      Frame()->RouteCommand(ID_REGENERATION);
      if (typed) {
        Edit()->selectAll();
        QTest::keyClicks(Edit(), "My own beginning.");
      }
      const TextState before = State();
      ASSERT_EQ(before.modified, typed);
      QTextCursor readingPlace = Edit()->textCursor();
      readingPlace.setPosition(5);
      Edit()->setTextCursor(readingPlace);
      command.run();
      const TextState after = State();
      ASSERT_NE(after.shown, before.shown);
      ASSERT_FALSE(after.modified);
      const std::string startName = StartName();
      const QString path = Document()->GetPathName();
      const uint64_t stories = StoriesShown();

      Undo();
      // Typed text is modified again, unless the command saved it to a file.
      ExpectState({before.shown, before.bytes, typed && !command.savesText});
      EXPECT_EQ(Edit()->textCursor().position(), 5);  // where the reader was
      // Only the text comes back: the file, the start name and the stories told stay.
      EXPECT_EQ(StartName(), startName);
      EXPECT_EQ(Document()->GetPathName(), path);
      EXPECT_EQ(StoriesShown(), stories);

      Redo();
      ExpectState(after);
      EXPECT_EQ(Edit()->textCursor().position(), 0);  // a story is shown from its start
      Undo();
      Press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
      ExpectState(after);
      EXPECT_EQ(StoriesShown(), stories);
    }
  }
}

// Stories and typed text in turn, undone one by one back to the first story, which
// has nothing before it; typing then drops what redo could have reached.
TEST_F(UndoReplacedText, GoesBackSeveralStepsAndTypingDropsTheStepsAhead) {
  std::vector<TextState> states = {State()};
  for (int i = 0; i < 3; ++i) {
    Frame()->RouteCommand(ID_REGENERATION);
    states.push_back(State());
  }
  Edit()->moveCursor(QTextCursor::End);
  QTest::keyClicks(Edit(), " And then?");
  states.push_back(State());
  Frame()->RouteCommand(ID_REGENERATION);  // the typed text is discarded
  states.push_back(State());
  ASSERT_TRUE(states[4].modified);

  for (size_t i = states.size() - 1; i > 0; --i) {
    SCOPED_TRACE(i);
    Undo();
    ExpectState(states[i - 1]);
  }
  Undo();
  ExpectState(states[0]);
  for (size_t i = 1; i < states.size(); ++i) {
    SCOPED_TRACE(i);
    Redo();
    ExpectState(states[i]);
  }

  for (int i = 0; i < 3; ++i) Undo();
  ExpectState(states[2]);
  Edit()->moveCursor(QTextCursor::Start);
  QTest::keyClicks(Edit(), "Once more: ");
  const TextState typed = State();
  EXPECT_TRUE(typed.modified);
  Redo();
  ExpectState(typed);
  Undo();
  ExpectState(states[2]);
  Undo();
  ExpectState(states[1]);
}

// A story that undo brings back is the program's text again: saving it over a
// file's other text asks first, and it is written with the bytes it was given.
TEST_F(UndoReplacedText, AStoryBroughtBackSavesAsTheProgramGaveIt) {
  const std::string notes = "My notes.\n";
  const QString path = WriteFile("notes.md", notes);
  theApp.DestroyDocuments();
  ASSERT_TRUE(Start({path}));
  const std::string story = ViewText();
  Frame()->RouteCommand(ID_REGENERATION);
  Undo();
  ASSERT_EQ(ViewText(), story);
  ASSERT_FALSE(Document()->IsModified());

  replaceAnswer_ = false;
  Press(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(replaceAsked_, QStringList{"notes.md"});
  EXPECT_EQ(ReadFile(path), notes);

  replaceAnswer_ = true;
  Press(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(ReadFile(path), story);
  // The saved story is one step back from the story that followed the save.
  Undo();
  EXPECT_EQ(ViewText(), story);
  EXPECT_FALSE(Document()->IsModified());
}

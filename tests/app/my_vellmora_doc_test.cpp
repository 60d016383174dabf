// The document: new documents, and opening and saving files whose first line names
// the scene the next stories start at.
#include <signal.h>
#include <sys/resource.h>

#include <QDir>
#include <QFileInfo>

#include "app/resource.h"
#include "app_fixture.h"
#include "scenario/scene_table.h"

class Doc : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    ASSERT_TRUE(Start());
  }
  void Open(const std::string& bytes) {
    openAnswer_ = WriteFile("opened.txt", bytes);
    Press(Qt::Key_O, Qt::ControlModifier);
  }
};

std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

struct OpenCase {
  const char* name;
  std::string bytes;
  std::string startName;
};

TEST_F(Doc, OpeningAFileStartsAtTheSceneOfItsFirstLine) {
  const std::string longLine(300, 'a');
  const OpenCase kCases[] = {
      {"CR LF line end", "vellmora_novels\r\nsecond line\r\n", "vellmora_novels"},
      {"no line end", "vellmora_novels", "vellmora_novels"},
      {"lone line feeds", "vellmora_novels\nsecond line\n", "vellmora_novels"},
      {"first line over 255 bytes", longLine + "\r\n", longLine.substr(0, 255)},
      {"empty file", "", ""},
      {"UTF-8 with byte-order mark", "\xEF\xBB\xBFvellmora_novels\r\n", "vellmora_novels"},
      {"UTF-8 text converted", "\xE3\x81\x82\r\n", "\x82\xA0"},
      // 200 times "あ": 600 bytes of UTF-8 give the 255 bytes of the name.
      {"UTF-8 first line over 255 bytes", Repeat("\xE3\x81\x82", 200) + "\r\n",
       Repeat("\x82\xA0", 127) + "\x82"},
  };
  for (const OpenCase& c : kCases) {
    SCOPED_TRACE(c.name);
    Open(c.bytes);
    EXPECT_EQ(StartName(), c.startName);
    EXPECT_EQ(ViewText(), Story());
    EXPECT_FALSE(Document()->IsModified());
    EXPECT_EQ(Window()->windowTitle(), "opened.txt - Vellmora");
  }
}

// Only the bytes that can hold the name are read: a device without end opens as a
// file with an empty first line would.
TEST_F(Doc, OpeningReadsOnlyAsFarAsTheStartName) {
  openAnswer_ = "/dev/zero";
  Press(Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(StartName(), "");
  EXPECT_EQ(ViewText(), Story());
  EXPECT_EQ(Window()->windowTitle(), "zero - Vellmora");
}

TEST_F(Doc, OpenedSceneNameKeepsRegenerationThere) {
  Open("vellmora_novels\r\n");
  ASSERT_GT(FindSceneByName(StartName().c_str(), sceneNames), 0);
  View()->SetWindowText("old text");
  Frame()->RouteCommand(ID_REGENERATION);
  EXPECT_EQ(StartName(), "vellmora_novels");
  EXPECT_EQ(ViewText(), Story());
}

TEST_F(Doc, SoupOpensAsAnEmptyView) {
  Open("soup\r\n");
  EXPECT_EQ(StartName(), "soup");
  EXPECT_EQ(ViewText(), "");
}

TEST_F(Doc, NewDocumentAfterAnOpenedFileEmptiesTheStartName) {
  Open("vellmora_novels\r\n");
  Press(Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(StartName(), "");
  EXPECT_EQ(ViewText(), Story());
  EXPECT_EQ(Window()->windowTitle(), "Untitled - Vellmora");
}

TEST_F(Doc, SavingWritesTheTypedTextThenShowsAStoryFromIt) {
  Edit()->selectAll();
  QTest::keyClicks(Edit(), "vellmora_novels");
  Press(Qt::Key_Return);
  QTest::keyClicks(Edit(), "more");
  EXPECT_TRUE(Document()->IsModified());
  saveAnswer_ = WorkPath("saved.txt");
  Press(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(ReadFile(saveAnswer_), "vellmora_novels\r\nmore");
  EXPECT_EQ(StartName(), "vellmora_novels");
  EXPECT_EQ(ViewText(), Story());
  EXPECT_FALSE(Document()->IsModified());
  EXPECT_EQ(Window()->windowTitle(), "saved.txt - Vellmora");
}

// While it lives, no file this process writes may grow beyond limit bytes: a write
// past it fails (EFBIG), as on a full disk, instead of raising SIGXFSZ. Unlike
// permission bits, the limit holds for root too.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t limit) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previousHandler_ = signal(SIGXFSZ, SIG_IGN);
    rlimit lowered = saved_;
    lowered.rlim_cur = limit;
    setrlimit(RLIMIT_FSIZE, &lowered);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, previousHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  sighandler_t previousHandler_ = SIG_DFL;
};

struct FailedSaveCase {
  const char* name;
  bool fileExists;
};

TEST_F(Doc, SaveWhoseWriteFailsKeepsTheTypedTextAndTheOldFile) {
  const std::string oldContent = "old";
  const FailedSaveCase kCases[] = {{"new file", false}, {"existing file", true}};
  for (const FailedSaveCase& c : kCases) {
    SCOPED_TRACE(c.name);
    errors_.clear();
    Edit()->selectAll();
    QTest::keyClicks(Edit(), "vellmora_novels");
    Press(Qt::Key_Return);
    QTest::keyClicks(Edit(), "a text longer than the files may grow");
    const std::string typed = ViewText();
    const std::string story = Story();
    const std::string name = StartName();
    saveAnswer_ = WorkPath(QStringLiteral("%1.txt").arg(c.fileExists ? "old" : "new"));
    if (c.fileExists) WriteFile("old.txt", oldContent);
    {
      // The temporary file opens, the text does not fit: the commit fails.
      FileSizeLimit limit(oldContent.size() + 1);
      Press(Qt::Key_S, Qt::ControlModifier);
    }
    ASSERT_EQ(errors_.size(), 1);
    // The message names the file, and the reason follows on its own line.
    EXPECT_TRUE(errors_[0].contains(saveAnswer_)) << errors_[0].toStdString();
    EXPECT_FALSE(errors_[0].section(QChar('\n'), 1).trimmed().isEmpty())
        << errors_[0].toStdString();
    EXPECT_EQ(ViewText(), typed);
    EXPECT_TRUE(Document()->IsModified());
    EXPECT_EQ(StartName(), name);
    EXPECT_EQ(Story(), story);  // no story was generated
    EXPECT_TRUE(Document()->GetPathName().isEmpty());
    EXPECT_EQ(QFileInfo::exists(saveAnswer_), c.fileExists);
    if (c.fileExists) {
      EXPECT_EQ(ReadFile(saveAnswer_), oldContent);
    }
    // Only the old file (and the statistics, once written) are in the folder.
    QStringList files = QDir(workDir_.path()).entryList(QDir::Files);
    files.removeAll(QStringLiteral("vellmoras_e.dat"));
    EXPECT_EQ(files, c.fileExists ? QStringList{"old.txt"} : QStringList{});
  }
}

TEST_F(Doc, SavingWritesTheViewsBytesAsTheyStand) {
  // Code page 932 text, a byte that is not code page 932 and a lone line feed.
  const std::string bytes = "\x82\xA0\x81\x40story\xFF\r\nnext\nlast";
  engineSettings.regenerateOnLoadAndSave = false;
  View()->SetWindowText(bytes.c_str());
  saveAnswer_ = WorkPath("bytes.txt");
  Press(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(ReadFile(saveAnswer_), bytes);
  EXPECT_EQ(StartName(), "");
  EXPECT_EQ(ViewText(), bytes);
}

TEST_F(Doc, WithoutRegenerationAnOpenedFileShowsItsText) {
  engineSettings.regenerateOnLoadAndSave = false;
  Open("vellmora_novels\r\ntext\r\n");
  EXPECT_EQ(StartName(), "");
  EXPECT_EQ(ViewText(), "vellmora_novels\r\ntext\r\n");
  EXPECT_EQ(Edit()->toPlainText(), "vellmora_novels\ntext\n");
}

// The application: start-up with and without a file, the title, and the statistics
// written at exit.
#include <signal.h>
#include <unistd.h>

#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <chrono>
#include <functional>

#include "app/resource.h"
#include "app_fixture.h"

using AppStart = AppFixture;

TEST_F(AppStart, WithoutArgumentsShowsAStoryTitledVellmoras) {
  ASSERT_TRUE(Start());
  ASSERT_NE(Window(), nullptr);
  EXPECT_TRUE(Window()->isVisible());
  EXPECT_EQ(Window()->windowTitle(), "Vellmoras");
  EXPECT_FALSE(ViewText().empty());
  EXPECT_EQ(ViewText(), Story());
  EXPECT_EQ(StartName(), "");
  EXPECT_FALSE(Document()->IsModified());
}

TEST_F(AppStart, WithAFileShowsAStoryFromItsFirstLine) {
  QString path = WriteFile("start.txt", "vellmora_novels\r\nanything\r\n");
  ASSERT_TRUE(Start({path}));
  EXPECT_EQ(StartName(), "vellmora_novels");
  EXPECT_EQ(ViewText(), Story());
  EXPECT_EQ(Window()->windowTitle(), "Vellmoras");
  EXPECT_EQ(Document()->GetPathName(), QFileInfo(path).absoluteFilePath());
}

TEST_F(AppStart, WithAFileThatCannotBeOpenedFails) {
  EXPECT_FALSE(Start({WorkPath("missing.txt")}));
  EXPECT_EQ(Frame(), nullptr);
  ASSERT_EQ(errors_.size(), 1);
  EXPECT_TRUE(errors_[0].contains("missing.txt"));
}

// The whole run, as the program runs it: start, event loop, exit.
class AppRun : public AppFixture {
 protected:
  int RunAndThen(std::function<void()> action, const QStringList& arguments = {}) {
    theApp.SetArguments(arguments);
    QTimer::singleShot(0, [action] { action(); });
    // A program that fails to end would hang the tests: it is ended, and fails.
    bool stuck = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&stuck] {
      stuck = true;
      QCoreApplication::quit();
    });
    watchdog.start(kLongestRun);
    const int code = theApp.Run();
    EXPECT_FALSE(stuck) << "the program did not end by itself";
    return code;
  }

  static constexpr std::chrono::seconds kLongestRun{20};
};

TEST_F(AppRun, ExitCommandWritesTheStatisticsFile) {
  int code = RunAndThen([] { theApp.GetMainWnd()->RouteCommand(ID_APP_EXIT); });
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(QFileInfo::exists(WorkPath("vellmoras_e.dat")));
  EXPECT_EQ(theApp.GetMainWnd(), nullptr);
}

TEST_F(AppRun, ClosingTheMainWindowWritesTheStatisticsFile) {
  int code = RunAndThen([] { theApp.GetMainWnd()->Window()->close(); });
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(QFileInfo::exists(WorkPath("vellmoras_e.dat")));
}

// Opening a file whose first line makes an empty story, asking for another story
// and closing the window: nothing was typed, so nothing is asked and the file keeps
// its bytes (even though answering the question would have saved the empty view).
TEST_F(AppRun, EmptyRegeneratedStoryIsClosedWithoutQuestion) {
  const QString path = WriteFile("soup.txt", "soup\r\n");
  saveChangesAnswer_ = SaveChangesAnswer::kSave;
  std::string shown = "not shown";
  int code = RunAndThen(
      [this, &shown] {
        QMenu* regeneration = Window()->menuBar()->actions()[2]->menu();
        regeneration->actions()[0]->trigger();
        shown = ViewText();
        Window()->close();
      },
      {path});
  EXPECT_EQ(code, 0);
  EXPECT_EQ(shown, "");
  EXPECT_EQ(saveChangesAsked_, 0);
  EXPECT_EQ(ReadFile(path), "soup\r\n");
}

TEST_F(AppRun, CancelledSaveQuestionKeepsTheProgramRunning) {
  saveChangesAnswer_ = SaveChangesAnswer::kCancel;
  bool stillShown = false;
  int code = RunAndThen([this, &stillShown] {
    Press(Qt::Key_A);
    theApp.GetMainWnd()->RouteCommand(ID_APP_EXIT);
    stillShown = Window()->isVisible();
    saveChangesAnswer_ = SaveChangesAnswer::kDiscard;
    theApp.GetMainWnd()->RouteCommand(ID_APP_EXIT);
  });
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(stillShown);
  EXPECT_EQ(saveChangesAsked_, 2);
}

// SIGTERM, SIGINT and SIGHUP end the program as "Exit" does, but ask nothing (no one
// may be there to answer): the statistics are saved and the exit code is 0. The
// signal only wakes the event loop, which does the rest; after the run the signals
// are handled as before it.
TEST_F(AppRun, TerminationSignalsEndTheProgramAndSaveWithoutAsking) {
  saveChangesAnswer_ = SaveChangesAnswer::kCancel;  // would keep the program running
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    QFile::remove(WorkPath("vellmoras_e.dat"));
    struct sigaction before {};
    ::sigaction(signal, nullptr, &before);
    bool modified = false;
    int code = RunAndThen([this, signal, &modified] {
      Press(Qt::Key_A);
      modified = Document()->IsModified();
      ::kill(::getpid(), signal);
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(modified);
    EXPECT_EQ(saveChangesAsked_, 0);
    EXPECT_TRUE(QFileInfo::exists(WorkPath("vellmoras_e.dat")));
    EXPECT_EQ(theApp.GetMainWnd(), nullptr);
    struct sigaction after {};
    ::sigaction(signal, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
  }
}

// The window system destroys the main window: the program does not stay behind
// without one, but ends and saves the same way.
TEST_F(AppRun, MainWindowDestroyedByTheWindowSystemEndsTheProgramAndSaves) {
  saveChangesAnswer_ = SaveChangesAnswer::kCancel;
  int code = RunAndThen([this] {
    Press(Qt::Key_A);
    delete Window();
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(saveChangesAsked_, 0);
  EXPECT_TRUE(QFileInfo::exists(WorkPath("vellmoras_e.dat")));
  EXPECT_EQ(theApp.GetMainWnd(), nullptr);
}

// The application: start-up with and without a file, the title, and the statistics
// written at exit.
#include <QFileInfo>
#include <QTimer>
#include <functional>

#include "app_fixture.h"
#include "app/resource.h"

using AppStart = AppFixture;

TEST_F(AppStart, WithoutArgumentsShowsAStoryTitledVellmoras) {
  ASSERT_TRUE(Start());
  ASSERT_NE(Window(), nullptr);
  EXPECT_TRUE(Window()->isVisible());
  EXPECT_EQ(Window()->windowTitle(), "Vellmoras");
  EXPECT_FALSE(ViewText().empty());
  EXPECT_EQ(ViewText(), Story());
  EXPECT_STREQ(startName, "");
  EXPECT_FALSE(Document()->IsModified());
}

TEST_F(AppStart, WithAFileShowsAStoryFromItsFirstLine) {
  QString path = WriteFile("start.txt", "vellmora_novels\r\nanything\r\n");
  ASSERT_TRUE(Start({path}));
  EXPECT_STREQ(startName, "vellmora_novels");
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
  int RunAndThen(std::function<void()> action) {
    theApp.SetArguments({});
    QTimer::singleShot(0, [action] { action(); });
    return theApp.Run();
  }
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

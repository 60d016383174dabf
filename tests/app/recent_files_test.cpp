// The recent-file list of four entries in the application's profile.
#include "framework/recent_files.h"

#include <QFileInfo>

#include "app_fixture.h"

TEST(RecentFiles, KeepsTheLatestFilesFirstAndEachOnce) {
  RecentFileList list;
  list.Load(4);
  // Trace: after /a to /e the four kept are e, d, c, b (/a dropped); adding /c again moves it to
  // the front: c, e, d, b.
  for (const char* path : {"/a", "/b", "/c", "/d", "/e", "/c"}) list.Add(path);
  EXPECT_EQ(list.Files(), QStringList({"/c", "/e", "/d", "/b"}));
  list.Save();
  // A new list loaded from the saved profile must give the same order.
  RecentFileList reloaded;
  reloaded.Load(4);
  EXPECT_EQ(reloaded.Files(), list.Files());
}

using AppRecentFiles = AppFixture;

TEST_F(AppRecentFiles, OpenedAndSavedFilesEnterTheList) {
  ASSERT_TRUE(Start());
  EXPECT_EQ(theApp.RecentFiles().Size(), 4);
  openAnswer_ = WriteFile("recent.txt", "x\r\n");
  Press(Qt::Key_O, Qt::ControlModifier);
  // Entries are expected as absolute paths, even when the dialog's answer is relative.
  EXPECT_EQ(theApp.RecentFiles().Files().value(0), QFileInfo(openAnswer_).absoluteFilePath());
  saveAnswer_ = WorkPath("saved.txt");
  Press(Qt::Key_N, Qt::ControlModifier);
  // Ctrl+N then Ctrl+S on an unnamed document takes saveAnswer_ as the file dialog's name, and
  // that file then heads the list.
  Press(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(theApp.RecentFiles().Files().value(0), QFileInfo(saveAnswer_).absoluteFilePath());
}

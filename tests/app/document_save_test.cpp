// The document's save (Save, Save As) keeps what the file is: a second hard link
// stays a link of the saved file, another user's file keeps its owner, its access
// control list and extended attributes stay; where a new file could not keep the
// file's owner or its folder takes no new file, the file is written in place.
// Nothing is made through a link to nothing, and a save that cannot complete leaves
// the file as it was.
#include <acl/libacl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/acl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <csignal>
#include <functional>

#include "app/resource.h"
#include "app_fixture.h"

namespace {

struct stat StatusOf(const QString& path) {
  struct stat info {};
  EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
  return info;
}

// The user "nobody", or null where there is none.
const passwd* Nobody() { return ::getpwnam("nobody"); }

}  // namespace

class DocumentSave : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    ASSERT_TRUE(Start());
  }
  // Saves text into path as the user does: Save As, the file dialog answered with
  // path. Returns whether the document took the file.
  bool SaveAs(const QString& path, const std::string& text) {
    View()->SetWindowText(text.c_str());
    Edit()->moveCursor(QTextCursor::End);
    QTest::keyClicks(Edit(), "!");  // typed: the document is modified
    saveAnswer_ = path;
    Frame()->RouteCommand(ID_FILE_SAVE_AS);
    return !Document()->IsModified();
  }
  QByteArray Name(const char* name) const { return QFile::encodeName(WorkPath(name)); }
};

struct KeptCase {
  const char* what;
  // Gives the file what the save must keep; false where this system cannot.
  std::function<bool(const QString& path)> prepare;
  std::function<void(const QString& path)> check;
};

TEST_F(DocumentSave, KeepsTheLinksOwnerAccessListAndAttributesOfTheFile) {
  if (::geteuid() != 0 || Nobody() == nullptr) {
    GTEST_SKIP() << "needs the superuser and the user nobody to give the file another owner";
  }
  const passwd* nobody = Nobody();
  const QString second = WorkPath("second.txt");
  ino_t inode = 0;
  const KeptCase kCases[] = {
      {"a second hard link",
       [&](const QString& path) {
         inode = StatusOf(path).st_ino;
         return ::link(QFile::encodeName(path).constData(),
                       QFile::encodeName(second).constData()) == 0;
       },
       [&](const QString& path) {
         EXPECT_EQ(StatusOf(path).st_ino, inode);
         EXPECT_EQ(StatusOf(path).st_nlink, 2u);
         EXPECT_EQ(ReadFile(second), "new text!");
         QFile::remove(second);
       }},
      {"another user's file",
       [&](const QString& path) {
         const QByteArray name = QFile::encodeName(path);
         return ::chown(name.constData(), nobody->pw_uid, nobody->pw_gid) == 0 &&
                ::chmod(name.constData(), 0640) == 0;
       },
       [&](const QString& path) {
         EXPECT_EQ(StatusOf(path).st_uid, nobody->pw_uid);
         EXPECT_EQ(StatusOf(path).st_gid, nobody->pw_gid);
         EXPECT_EQ(StatusOf(path).st_mode & 07777, 0640u);
       }},
      {"an access control list entry",
       [](const QString& path) {
         acl_t acl = acl_from_text("u::rw-,u:nobody:rw-,g::r--,m::rw-,o::---");
         const bool set = acl != nullptr && acl_set_file(QFile::encodeName(path).constData(),
                                                         ACL_TYPE_ACCESS, acl) == 0;
         if (acl != nullptr) acl_free(acl);
         return set;
       },
       [](const QString& path) {
         acl_t kept = acl_get_file(QFile::encodeName(path).constData(), ACL_TYPE_ACCESS);
         ASSERT_NE(kept, nullptr);
         char* text = acl_to_any_text(kept, nullptr, ',', 0);
         EXPECT_NE(std::string(text).find("user:nobody:rw-"), std::string::npos) << text;
         acl_free(text);
         acl_free(kept);
       }},
      {"a user attribute",
       [](const QString& path) {
         return ::setxattr(QFile::encodeName(path).constData(), "user.vellmoras-test", "kept", 4,
                           0) == 0;
       },
       [](const QString& path) {
         char value[16] = {};
         EXPECT_EQ(::getxattr(QFile::encodeName(path).constData(), "user.vellmoras-test", value,
                              sizeof value),
                   4);
         EXPECT_STREQ(value, "kept");
       }},
  };
  for (const KeptCase& c : kCases) {
    SCOPED_TRACE(c.what);
    QFile::remove(WorkPath("doc.txt"));
    const QString path = WriteFile("doc.txt", "old text");
    if (!c.prepare(path)) {
      std::printf("%s: this file system cannot hold it; not tried\n", c.what);
      continue;
    }
    errors_.clear();
    EXPECT_TRUE(SaveAs(path, "new text"));
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join("\n").toStdString();
    EXPECT_EQ(ReadFile(path), "new text!");
    c.check(path);
  }
}

// Saved by "nobody" in a child process: a file in a folder nobody may not write,
// and root's file that nobody may write. A new file could keep neither (no new file
// in that folder; a new file would be nobody's), so the file is written in place.
TEST_F(DocumentSave, FileANewFileCouldNotReplaceIsWrittenInPlace) {
  const passwd* nobody = Nobody();
  if (::geteuid() != 0 || nobody == nullptr) {
    GTEST_SKIP() << "needs the superuser and the user nobody to save as another user";
  }
  struct Case {
    const char* what;
    mode_t folderMode;
    uid_t owner;
    mode_t fileMode;
  } cases[] = {
      {"a folder that takes no new file", 0755, nobody->pw_uid, 0644},
      {"root's file", 0777, 0, 0666},
  };
  const QString folder = WorkPath("shared");
  // nobody may pass through the working folder to the shared one.
  ASSERT_EQ(::chmod(QFile::encodeName(workDir_.path()).constData(), 0711), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QDir(folder).removeRecursively();
    ASSERT_TRUE(QDir().mkdir(folder));
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), c.folderMode), 0);
    const QString path = folder + "/doc.txt";
    {
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write("old text, longer than the new");
    }
    const QByteArray name = QFile::encodeName(path);
    ASSERT_EQ(::chown(name.constData(), c.owner, c.owner == 0 ? 0 : nobody->pw_gid), 0);
    ASSERT_EQ(::chmod(name.constData(), c.fileMode), 0);
    const ino_t inode = StatusOf(path).st_ino;
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
      const bool dropped = ::setgroups(0, nullptr) == 0 && ::setgid(nobody->pw_gid) == 0 &&
                           ::setuid(nobody->pw_uid) == 0;
      ::_exit(dropped && SaveAs(path, "new text") && errors_.isEmpty() ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(ReadFile(path), "new text!");
    EXPECT_EQ(StatusOf(path).st_ino, inode);
    EXPECT_EQ(StatusOf(path).st_uid, c.owner);
    EXPECT_EQ(StatusOf(path).st_mode & 07777, c.fileMode);
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
              QStringList{"doc.txt"});
  }
}

// Nothing is made through a link to nothing: the user hears why, and the text
// stays modified.
TEST_F(DocumentSave, LinkToNothingMakesNoFile) {
  ASSERT_EQ(::symlink("nowhere.txt", Name("link.txt").constData()), 0);
  EXPECT_FALSE(SaveAs(WorkPath("link.txt"), "new text"));
  ASSERT_EQ(errors_.size(), 1);
  EXPECT_TRUE(errors_[0].contains("a symbolic link to nothing")) << errors_[0].toStdString();
  EXPECT_FALSE(QFileInfo::exists(WorkPath("nowhere.txt")));
  EXPECT_TRUE(Document()->IsModified());
  EXPECT_TRUE(Document()->GetPathName().isEmpty());
}

// Under a file size limit below the new text, the save fails before it changes the
// file, whether it replaces the file or (for a file with a second link) rewrites it
// in place; no temporary stays behind.
TEST_F(DocumentSave, SaveBeyondTheFileSizeLimitLeavesTheFileAsItWas) {
  struct Case {
    const char* what;
    bool secondLink;
  } cases[] = {{"replaced", false}, {"written in place", true}};
  const std::string longText(16384, 'x');
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString path = WriteFile("doc.txt", "old text");
    if (c.secondLink) {
      ASSERT_EQ(::link(Name("doc.txt").constData(), Name("second.txt").constData()), 0);
    }
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit limited = before;
    limited.rlim_cur = 4096;
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    errors_.clear();
    const bool saved = SaveAs(path, longText);
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, handler);
    EXPECT_FALSE(saved);
    ASSERT_EQ(errors_.size(), 1);
    EXPECT_TRUE(errors_[0].contains("File too large")) << errors_[0].toStdString();
    EXPECT_EQ(ReadFile(path), "old text");
    QStringList expected{"doc.txt"};
    if (c.secondLink) expected << "second.txt";
    QStringList names =
        QDir(workDir_.path()).entryList(QStringList{"*.txt*"}, QDir::Files | QDir::System);
    EXPECT_EQ(names, expected);
    QFile::remove(WorkPath("second.txt"));
  }
}

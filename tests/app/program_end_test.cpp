// Ends that are not errors, through the built program: a termination signal while
// the start-up's "Cannot open" box is shown, and the X connection lost or the main
// window destroyed by another X client (under Xvfb). Each ends the program and
// saves the visit statistics; none crashes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
// Every polling wait in this file is bounded by this limit: WaitFor kills the child when it runs
// out, WaitUntil gives up, and XServer gives up waiting for its socket.
constexpr auto kLongestWait = std::chrono::seconds(20);

// Starts program with arguments in folder, with environment added; standard error
// goes to folder/err.txt. Returns the child's pid.
pid_t Spawn(const std::vector<std::string>& arguments, const QString& folder,
            const std::vector<std::string>& environment) {
  // Both paths are built before the fork, so the child only has to run chdir, open, dup2, putenv
  // and execv on strings that already exist.
  const std::string errPath = QDir(folder).filePath("err.txt").toStdString();
  const std::string dir = folder.toStdString();
  const pid_t pid = ::fork();
  // The parent gets the child's pid back at once, and a failed fork's -1 is returned too; only the
  // child, with pid 0, goes on.
  if (pid != 0) return pid;
  // Status 127 marks a child that could not enter the folder or exec, which differs from the 0 and
  // 1 that the tests expect from the program.
  if (::chdir(dir.c_str()) != 0) ::_exit(127);
  const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // When err.txt cannot be opened, standard error stays the test's own.
  if (err >= 0) ::dup2(err, 2);
  // putenv keeps the pointer itself, and these strings live in the child's copy of environment
  // until execv replaces the process; each entry adds to or overrides the inherited environment.
  for (const std::string& entry : environment) ::putenv(const_cast<char*>(entry.c_str()));
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  // execv needs the argument array to end with a null pointer.
  argv.push_back(nullptr);
  ::execv(argv[0], argv.data());
  ::_exit(127);
}

// Waits for pid to end; false when it does not within the longest wait (it is then
// killed).
bool WaitFor(pid_t pid, int& status) {
  const auto deadline = Clock::now() + kLongestWait;
  while (Clock::now() < deadline) {
    // WNOHANG keeps a hung child from blocking the test; a match also reaps the child and fills
    // status.
    if (::waitpid(pid, &status, WNOHANG) == pid) return true;
    QThread::msleep(20);
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, &status, 0);
  // After SIGKILL, the blocking waitpid reaps the child, so no zombie is left, and status holds
  // the kill.
  return false;
}

// Calls condition every 20 ms until it is true or the longest wait runs out, so about 1000 tries
// in 20 s.
bool WaitUntil(const std::function<bool()>& condition) {
  const auto deadline = Clock::now() + kLongestWait;
  while (Clock::now() < deadline) {
    if (condition()) return true;
    QThread::msleep(20);
  }
  return false;
}

// A missing file reads as empty text, so a caller can poll for a file the child has not written
// yet.
QString ReadText(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Each test gets a fresh temporary folder, which is both the child's working folder and its
// configuration home.
class ProgramEnd : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
  QString Path(const QString& name) const { return QDir(dir_.path()).filePath(name); }
  // QT_QPA_PLATFORM picks offscreen or xcb, and XDG_CONFIG_HOME points a Qt program's
  // configuration into the temporary folder.
  std::vector<std::string> Environment(const std::string& platform) const {
    return {"QT_QPA_PLATFORM=" + platform, "XDG_CONFIG_HOME=" + dir_.path().toStdString()};
  }
  QTemporaryDir dir_;
};

}  // namespace

// vellmoras missing.txt: the reason is on standard error as well as in the box, and
// a signal while the box waits for "OK" ends the program, which saves.
TEST_F(ProgramEnd, SignalDuringTheStartUpBoxEndsAndSaves) {
  // Old files are removed in each round, so the checks see only this signal's run.
  for (int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    QFile::remove(Path("vellmoras_e.dat"));
    QFile::remove(Path("err.txt"));
    const pid_t pid = Spawn({VELLMORAS_PROGRAM_PATH, Path("missing.txt").toStdString()},
                            dir_.path(), Environment("offscreen"));
    // The file's name on standard error shows that start-up has reached the failed open.
    ASSERT_TRUE(WaitUntil([&] { return ReadText(Path("err.txt")).contains("missing.txt"); }))
        << "no word on standard error";
    QThread::msleep(200);  // the box is up
    ::kill(pid, signal);
    int status = 0;
    ASSERT_TRUE(WaitFor(pid, status)) << "still running after the signal";
    // WIFEXITED fails when the signal itself killed the program instead of the program handling it
    // and exiting.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const QString err = ReadText(Path("err.txt"));
    EXPECT_TRUE(err.contains("cannot open")) << err.toStdString();
    EXPECT_TRUE(err.contains("No such file or directory")) << err.toStdString();
    // The statistics file existing after the exit shows that the program saved.
    EXPECT_TRUE(QFileInfo::exists(Path("vellmoras_e.dat")));
  }
}

namespace {

// An X server of the test's own, on a display it chooses; null without Xvfb.
class XServer {
 public:
  // The display number starts at 70 + pid % 200 (pid 12345 gives :215) and steps up past any held
  // lock file; without Xvfb, display_ stays empty and pid_ stays -1.
  XServer() {
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    if (xvfb.isEmpty()) return;
    // A display number that no server holds.
    int number = 70 + static_cast<int>(::getpid() % 200);
    while (QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(number))) ++number;
    const std::string display = ":" + std::to_string(number);
    pid_ = ::fork();
    if (pid_ == 0) {
      // The child silences Xvfb's standard error, then runs a 1280x800 24-bit screen that takes no
      // TCP connections.
      const int null = ::open("/dev/null", O_WRONLY);
      if (null >= 0) ::dup2(null, 2);
      const std::string path = xvfb.toStdString();
      ::execl(path.c_str(), path.c_str(), display.c_str(), "-screen", "0", "1280x800x24",
              "-nolisten", "tcp", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(number);
    // display_ is set only once the server's Unix socket appears; otherwise it stays empty, and
    // Stop still ends the child.
    if (WaitUntil([&] { return QFileInfo::exists(socket); })) display_ = display;
  }
  ~XServer() { Stop(); }
  // Resetting pid_ to -1 means a second call, such as the destructor after a case already stopped
  // the server, does nothing.
  void Stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  const std::string& Display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// The top-level window titled title, or 0.
xcb_window_t FindWindow(xcb_connection_t* connection, const std::string& title) {
  // Only the first screen's root is searched, and only its direct children, the top-level windows.
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  xcb_query_tree_reply_t* tree =
      xcb_query_tree_reply(connection, xcb_query_tree(connection, screen->root), nullptr);
  if (tree == nullptr) return 0;
  xcb_window_t found = 0;
  const xcb_window_t* children = xcb_query_tree_children(tree);
  for (int i = 0; i < xcb_query_tree_children_length(tree) && found == 0; ++i) {
    // The length is given in 32-bit units, so up to 1024 bytes of the name are read, in any
    // property type.
    xcb_get_property_reply_t* name =
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, children[i], XCB_ATOM_WM_NAME,
                                                XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
                               nullptr);
    if (name == nullptr) continue;
    const std::string text(static_cast<const char*>(xcb_get_property_value(name)),
                           static_cast<size_t>(xcb_get_property_value_length(name)));
    // The comparison is exact and byte for byte, and it is case sensitive.
    if (text == title) found = children[i];
    // xcb hands out its replies in malloc'd memory, so the caller frees them.
    std::free(name);
  }
  std::free(tree);
  return found;
}

struct LostCase {
  const char* name;
  // Ends the program's X side in one of three ways, given the server, the test's own connection
  // and the found window.
  std::function<void(XServer&, xcb_connection_t*, xcb_window_t)> end;
};

}  // namespace

TEST_F(ProgramEnd, LostXConnectionOrDestroyedWindowEndsAndSaves) {
  const LostCase kCases[] = {
      {"X server gone", [](XServer& server, xcb_connection_t*, xcb_window_t) { server.Stop(); }},
      {"connection killed (xdotool windowkill)",
       [](XServer&, xcb_connection_t* c, xcb_window_t window) {
         // xcb_kill_client closes the connection of the client that owns the window, which here is
         // the program.
         xcb_kill_client(c, window);
         xcb_flush(c);
       }},
      {"window destroyed (XDestroyWindow)",
       [](XServer&, xcb_connection_t* c, xcb_window_t window) {
         xcb_destroy_window(c, window);
         xcb_flush(c);
       }},
  };
  for (const LostCase& c : kCases) {
    SCOPED_TRACE(c.name);
    // Each case gets a new server, because the first case stops its own.
    XServer server;
    // Skipping inside the loop also skips the cases that remain.
    if (server.Display().empty()) GTEST_SKIP() << "Xvfb is not installed (tools/install-deps.sh)";
    QFile::remove(Path("vellmoras_e.dat"));
    std::vector<std::string> environment = Environment("xcb");
    environment.push_back("DISPLAY=" + server.Display());
    const pid_t pid = Spawn({VELLMORAS_PROGRAM_PATH}, dir_.path(), environment);
    xcb_connection_t* connection = xcb_connect(server.Display().c_str(), nullptr);
    ASSERT_EQ(xcb_connection_has_error(connection), 0);
    xcb_window_t window = 0;
    const bool shown =
        WaitUntil([&] { return (window = FindWindow(connection, "Vellmoras")) != 0; });
    // The child is killed before the failing assertion returns, so it does not outlive the test.
    if (!shown) ::kill(pid, SIGKILL);
    ASSERT_TRUE(shown) << "no window titled Vellmoras";
    c.end(server, connection, window);
    int status = 0;
    const bool ended = WaitFor(pid, status);
    // Disconnecting only after the wait keeps the test's connection open while the program ends.
    xcb_disconnect(connection);
    ASSERT_TRUE(ended) << "still running";
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << "\n"
                                   << ReadText(Path("err.txt")).toStdString();
    // These ends are expected to exit with 0, unlike the start-up box case, which expects 1.
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(QFileInfo::exists(Path("vellmoras_e.dat")));
  }
}

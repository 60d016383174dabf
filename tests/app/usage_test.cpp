// vellmoras --help and --version, run as the user runs them: answered on standard
// output with exit status 0, with no window (there is no display to make one on)
// and with no statistics file written.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include "text/version.h"

namespace {

constexpr int kTimeoutMilliseconds = 30000;

struct UsageCase {
  QStringList arguments;
  QString expected;  // a line standard output must hold
};

}  // namespace

TEST(Usage, HelpAndVersionAnswerWithoutAWindowOrTheStatistics) {
  QTemporaryDir workDir;
  ASSERT_TRUE(workDir.isValid());
  const QString statistics = QDir(workDir.path()).filePath("vellmoras_e.dat");
  const UsageCase kCases[] = {
      {{"--help"}, "usage: vellmoras [--scenario NAME|FILE] [FILE]"},
      {{"--help"}, "  " + statistics},
      {{"--version"}, "vellmoras " VELLMORAS_VERSION},
      {{"story.txt", "--version"}, "vellmoras " VELLMORAS_VERSION},
      {{"--version", "--help"}, "vellmoras " VELLMORAS_VERSION},
  };
  for (const UsageCase& c : kCases) {
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    QProcess program;
    program.setWorkingDirectory(workDir.path());
    // Without a display the X11 platform cannot start: a program that made its Qt
    // application (and so its window) would fail.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    environment.insert("QT_QPA_PLATFORM", "xcb");
    program.setProcessEnvironment(environment);
    program.start(VELLMORAS_PROGRAM_PATH, c.arguments);
    ASSERT_TRUE(program.waitForFinished(kTimeoutMilliseconds));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    const QStringList lines = QString::fromUtf8(program.readAllStandardOutput()).split('\n');
    EXPECT_TRUE(lines.contains(c.expected)) << lines.join('\n').toStdString();
    EXPECT_EQ(program.readAllStandardError(), "");
    EXPECT_EQ(QDir(workDir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{});
  }
}

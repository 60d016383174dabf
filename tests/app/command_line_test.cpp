// The shell command line: no argument, a file, flags.
#include "framework/command_line.h"

#include <gtest/gtest.h>

// One parser run: its arguments, then the expected shell command and file name.
struct CommandLineCase {
  QStringList arguments;
  CCommandLineInfo::ShellCommand command;
  QString file;
};

TEST(CommandLine, FirstPlainArgumentIsTheFileToOpen) {
  // The first argument not starting with "-" is the file, and later ones are ignored. After "--" a
  // dashed name is a file too, a lone "-" counts as a name, and no argument gives FileNew.
  const CommandLineCase kCases[] = {
      {{}, CCommandLineInfo::FileNew, ""},
      {{"story.txt"}, CCommandLineInfo::FileOpen, "story.txt"},
      {{"-flag", "story.txt"}, CCommandLineInfo::FileOpen, "story.txt"},
      {{"--", "-dash.txt"}, CCommandLineInfo::FileOpen, "-dash.txt"},
      {{"first.txt", "second.txt"}, CCommandLineInfo::FileOpen, "first.txt"},
      {{"-"}, CCommandLineInfo::FileOpen, "-"},
  };
  for (const CommandLineCase& c : kCases) {
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    CCommandLineInfo info;
    ParseCommandLineArguments(c.arguments, info);
    EXPECT_EQ(info.m_nShellCommand, c.command);
    EXPECT_EQ(info.m_strFileName, c.file);
  }
}

/*
 * Splits the arguments into flags and plain parameters and hands each one to CCommandLineInfo,
 * whose default ParseParam takes the first plain parameter as the file to open.
 */
#include "framework/command_line.h"

void CCommandLineInfo::ParseParam(const QString& param, bool isFlag, bool /*isLast*/) {
  // Flags, and every file name after the first, are ignored.
  if (isFlag || !m_strFileName.isEmpty()) return;
  m_strFileName = param;
  m_nShellCommand = FileOpen;
}

void ParseCommandLineArguments(const QStringList& arguments, CCommandLineInfo& info) {
  bool flagsEnded = false;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString& argument = arguments[i];
    bool isLast = i + 1 == arguments.size();
    // After "--", even "-x" is a file name.
    if (!flagsEnded && argument == QStringLiteral("--")) {
      flagsEnded = true;
    } else if (!flagsEnded && argument.size() > 1 && argument.startsWith(QChar('-'))) {
      info.ParseParam(argument.mid(1), true, isLast);
    } else {
      info.ParseParam(argument, false, isLast);
    }
  }
}

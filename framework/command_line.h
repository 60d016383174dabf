// The shell command line: "program [FILE]". No file makes a new document; a file
// name opens that file. Arguments that begin with "-" are flags, until "--".
#pragma once

#include <QString>
#include <QStringList>

class CCommandLineInfo {
 public:
  enum ShellCommand { FileNew, FileOpen };

  virtual ~CCommandLineInfo() = default;
  // Takes one argument; a flag comes without its leading "-".
  virtual void ParseParam(const QString& param, bool isFlag, bool isLast);

  ShellCommand m_nShellCommand = FileNew;
  QString m_strFileName;
};

// Feeds each argument (without the program name) to info.ParseParam.
void ParseCommandLineArguments(const QStringList& arguments, CCommandLineInfo& info);

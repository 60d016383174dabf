#include "tests/statistics_fixture.h"

namespace {

std::string ReadAll(std::FILE* file) {
  std::string text;
  std::rewind(file);
  for (int c = std::getc(file); c != EOF; c = std::getc(file)) text += static_cast<char>(c);
  std::fclose(file);
  return text;
}

}  // namespace

// Forks, runs prepare (which returns false when it cannot set the child up) and
// SaveStatistics in the child, and collects its exit code and what the save wrote.
// The child then silences its output and lifts its file size limit, so that its
// notes and the program's own exit (coverage data among it) neither fail nor show up.
ChildSave SaveInChild(const std::function<bool()>& prepare) {
  ChildSave result;
  std::FILE* output = std::tmpfile();
  std::FILE* notes = std::tmpfile();
  if (output == nullptr || notes == nullptr) return result;
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(::fileno(output), STDOUT_FILENO);
    ::dup2(::fileno(output), STDERR_FILENO);
    if (!prepare()) ::_exit(3);
    const int32_t before = sceneState.saveCount[0];
    SaveStatistics();
    const int code = sceneState.saveCount[0] == before ? 0 : 1;
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    for (const StatisticsNote& note : TakeStatisticsNotes()) {
      std::fprintf(notes, "%s\n", DescribeStatisticsNote(note).c_str());
    }
    std::exit(code);
  }
  int status = 0;
  if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
    result.exitCode = WEXITSTATUS(status);
  }
  result.output = ReadAll(output);
  result.notes = ReadAll(notes);
  return result;
}

// In a child running as the superuser, becomes "nobody", for whom permissions
// hold; anyone else keeps their identity.
bool DropPrivileges() {
  if (::geteuid() != 0) return true;
  const passwd* nobody = ::getpwnam("nobody");
  if (nobody == nullptr) return false;
  return ::setgroups(0, nullptr) == 0 && ::setgid(nobody->pw_gid) == 0 &&
         ::setuid(nobody->pw_uid) == 0;
}

#include "cli/watch.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "text/quote.h"

extern char** environ;

namespace {

// Quiet time after a change before a round begins: an editor's save is often
// several writes and a rename.
constexpr int kSettleMilliseconds = 150;
constexpr int64_t kWatchStories = 100;

volatile sig_atomic_t interrupted = 0;

void OnInterrupt(int) { interrupted = 1; }

// Runs the program with args and waits for it; its output goes where ours goes.
void RunProgram(const std::string& program, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::fflush(stdout);
  std::fflush(stderr);
  pid_t child = 0;
  if (posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
    std::fprintf(stderr, "vellmoras-cli: cannot run %s (%s)\n", QuoteForMessage(program).c_str(),
                 std::strerror(errno));
    return;
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
}

void Round(const std::string& program, const std::string& scenario,
           const std::optional<uint64_t>& seed) {
  if (isatty(STDOUT_FILENO)) std::fputs("\x1b[H\x1b[2J", stdout);  // clear the screen
  std::printf("=== %s: check, lint of %lld stories, one story ===\n",
              QuoteForMessage(scenario).c_str(), static_cast<long long>(kWatchStories));
  std::vector<std::string> seedArgs;
  if (seed) seedArgs = {"--seed", std::to_string(*seed)};
  RunProgram(program, {"--check", "--scenario", scenario});
  std::vector<std::string> lint = {"--lint", "--stories", std::to_string(kWatchStories),
                                   "--scenario", scenario};
  lint.insert(lint.end(), seedArgs.begin(), seedArgs.end());
  RunProgram(program, lint);
  std::vector<std::string> story = {"--fresh", "--scenario", scenario};
  story.insert(story.end(), seedArgs.begin(), seedArgs.end());
  RunProgram(program, story);
  std::printf("=== waiting for %s to be saved (Ctrl+C ends) ===\n",
              QuoteForMessage(scenario).c_str());
  std::fflush(stdout);
}

// True when an event of the inotify buffer names the file.
bool NamesFile(const char* buffer, ssize_t length, const std::string& name) {
  for (ssize_t at = 0; at < length;) {
    const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
    if (event->len > 0 && name == event->name) return true;
    at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
  }
  return false;
}

}  // namespace

int WatchScenario(const std::string& program, const std::string& scenario,
                  const std::optional<uint64_t>& seed) {
  namespace fs = std::filesystem;
  const fs::path path(scenario);
  const std::string folder = path.has_parent_path() ? path.parent_path().string() : ".";
  const std::string name = path.filename().string();
  const int fd = inotify_init1(IN_CLOEXEC);
  // Written in place (close after writing) and renamed over (moved to, created).
  if (fd < 0 || inotify_add_watch(fd, folder.c_str(),
                                  IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE | IN_ATTRIB) < 0) {
    std::fprintf(stderr, "vellmoras-cli: cannot watch the folder %s (%s)\n",
                 QuoteForMessage(folder).c_str(), std::strerror(errno));
    return 1;
  }
  struct sigaction action {};
  action.sa_handler = OnInterrupt;  // no SA_RESTART: a waiting read returns
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  Round(program, scenario, seed);
  alignas(inotify_event) char buffer[4096];
  while (!interrupted) {
    const ssize_t n = read(fd, buffer, sizeof buffer);  // blocks until the folder changes
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (!NamesFile(buffer, n, name)) continue;
    // Let the save finish: drain events until the folder has been quiet a while.
    pollfd p{fd, POLLIN, 0};
    while (!interrupted && poll(&p, 1, kSettleMilliseconds) > 0) {
      if (read(fd, buffer, sizeof buffer) < 0 && errno != EINTR) break;
    }
    if (!interrupted) Round(program, scenario, seed);
  }
  close(fd);
  return 0;
}

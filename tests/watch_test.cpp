// vellmoras-cli --watch: a round at the start, after a write in place and after a
// new file renamed over the scenario; Ctrl+C (SIGINT) ends it with status 0.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

constexpr char kScenario[] =
    "@scene 1 start\n@branch 8\n@scene 2 x\n@scene 3 x\n@scene 4 x\n@scene 5 x\n"
    "@scene 6 finished\n@branch 7\n@scene 7 end\n@scene 8 story\nOnce upon a time.\n";

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t p = text.find(part); p != std::string::npos; p = text.find(part, p + 1)) ++n;
  return n;
}

// Waits (at most 20 s) until the output holds rounds finished rounds.
bool WaitForRounds(const fs::path& output, size_t rounds) {
  for (int i = 0; i < 400; ++i) {
    if (Count(ReadFile(output), "=== waiting for") >= rounds) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

TEST(WatchTest, RerunsAfterAWriteAndAfterARenameAndEndsOnCtrlC) {
  const fs::path dir =
      fs::temp_directory_path() / ("vellmoras-watch-test-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "w.scn", std::ios::binary) << kScenario;
  const fs::path output = dir / "out.txt";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, STDOUT_FILENO);
    dup2(fd, STDERR_FILENO);
    if (chdir(dir.c_str()) != 0) _exit(127);
    execl(VELLMORAS_CLI_PATH, VELLMORAS_CLI_PATH, "--watch", "--scenario", "w.scn", "--seed", "1",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  ASSERT_TRUE(WaitForRounds(output, 1)) << ReadFile(output);
  {  // an editor that writes the file in place
    std::ofstream(dir / "w.scn", std::ios::binary | std::ios::app) << "And then.\n";
  }
  EXPECT_TRUE(WaitForRounds(output, 2)) << ReadFile(output);
  // an editor that writes a new file and renames it over the old one
  std::ofstream(dir / "w.scn.new", std::ios::binary) << kScenario << "@scene 9 broken\n@bogus\n";
  fs::rename(dir / "w.scn.new", dir / "w.scn");
  EXPECT_TRUE(WaitForRounds(output, 3)) << ReadFile(output);
  // A scenario with errors shows them and the loop goes on.
  std::ofstream(dir / "w.scn", std::ios::binary) << kScenario;
  EXPECT_TRUE(WaitForRounds(output, 4)) << ReadFile(output);
  kill(child, SIGINT);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  const std::string out = ReadFile(output);
  EXPECT_EQ(Count(out, "Once upon a time.\n"), 3u) << out;  // the broken round tells none
  EXPECT_EQ(Count(out, "And then.\n"), 1u) << out;
  EXPECT_NE(out.find("unknown directive"), std::string::npos) << out;
  fs::remove_all(dir);
}

}  // namespace

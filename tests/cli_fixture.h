// Fixture of the black-box tests of vellmoras-cli: the built program is run as a
// user runs it, in a fresh working folder of its own, and its standard output
// bytes, standard error and exit status are checked.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

struct Result {
  int status = -1;
  std::string out;
  std::string err;
};

inline std::string Quote(const std::string& arg) {
  std::string quoted = "'";
  for (char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

inline std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

inline size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t p = text.find(part); p != std::string::npos; p = text.find(part, p + 1)) ++n;
  return n;
}

// Runs shell, a command line in which CLI stands for the program, in the folder;
// the result has its status and standard error.
inline Result Shell(const fs::path& dir, const std::string& shell) {
  std::string line = shell;
  for (size_t at = line.find("CLI"); at != std::string::npos; at = line.find("CLI", at)) {
    line.replace(at, 3, Quote(VELLMORAS_CLI_PATH));
  }
  const std::string command = "cd " + Quote(dir.string()) + " && { " + line + " ; } 2>err.txt";
  Result r;
  const int raw = std::system(("bash -c " + Quote(command + "; echo $? > status.txt")).c_str());
  r.status = raw == 0 ? std::atoi(ReadFile(dir / "status.txt").c_str()) : -1;
  r.err = ReadFile(dir / "err.txt");
  fs::remove(dir / "status.txt");
  fs::remove(dir / "err.txt");
  return r;
}

// Every test runs the program in a fresh working folder of its own.
class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           ("vellmoras-cli-test-" + std::to_string(getpid()) + "-" + info->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs the program; a non-empty input reaches its standard input through a pipe,
  // and its standard output goes to output (a path from the working folder).
  Result Run(const std::vector<std::string>& args, const std::string& input = "",
             const std::string& output = "out.bin") const {
    std::string command = "cd " + Quote(dir_.string()) + " && ";
    if (!input.empty()) {
      WriteFile(dir_ / "in.bin", input);
      command += "cat in.bin | ";
    }
    command += Quote(VELLMORAS_CLI_PATH);
    for (const std::string& a : args) command += " " + Quote(a);
    command += " >" + Quote(output) + " 2>err.txt";
    Result r;
    const int raw = std::system(command.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = ReadFile(dir_ / "out.bin");
    r.err = ReadFile(dir_ / "err.txt");
    fs::remove(dir_ / "out.bin");
    fs::remove(dir_ / "err.txt");
    fs::remove(dir_ / "in.bin");
    return r;
  }

  // The files the program left in its working folder.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir_;
};

// A scenario of the tests' own: scene 1 leads to "plain"; "ninth", a scene with a
// name of 255 bytes and one with a Japanese name print their own words.
inline std::string TestScenario() {
  return "@scene 1 first\n@branch 8\n@scene 2 s2\n@scene 3 s3\n@scene 4 s4\n@scene 5 s5\n"
         "@scene 6 finished\n@branch 7\n@scene 7 end\n"
         "@scene 8 plain\neight\n"
         "@scene 9 ninth\nnine\n"
         "@scene 10 " +
         std::string(255, 'n') +
         "\nlong\n"
         "@scene 11 \xE5\xA7\x8B\xE3\x82\x81\n"                          // 始め
         "japanese \xE3\x80\x8C\xE3\x82\xBD\xE3\x83\xA9\xE3\x80\x8D\n";  // 「ソラ」
}

class CliStoryTest : public CliTest {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    WriteFile(dir_ / "s.scn", TestScenario());
  }
  // A run on the test scenario that reads and writes no statistics.
  Result Story(std::vector<std::string> args) const {
    args.insert(args.end(), {"--scenario", "s.scn", "--no-save", "--stats", "none.dat"});
    return Run(args);
  }
};

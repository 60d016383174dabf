// Fuzz target: arbitrary bytes as the visit statistics file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/engine.h"
#include "engine/scene_state.h"

namespace {
std::string path;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  path = "/tmp/vellmoras-statistics-fuzz-" + std::to_string(getpid()) + ".dat";
  UseStatisticsFile(path);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  StartEngine(7);
  // A file is taken whole or not at all: a rejected file leaves every counter at 0.
  GenerateStory("");
  return 0;
}

// Fuzz target: a document's first line as the start name of a run on the built-in
// scenario, taken as the desktop program takes it (at most 255 bytes, up to the
// first carriage return).
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz/fuzz_engine.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartEngineForFuzzing(54321);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  char startName[256];
  size_t n = 0;
  while (n < size && n < sizeof startName - 1 && data[n] != '\r' && data[n] != 0) {
    startName[n] = static_cast<char>(data[n]);
    ++n;
  }
  startName[n] = '\0';
  SeedRandom(static_cast<uint32_t>(size));
  GenerateStory(startName);
  return 0;
}

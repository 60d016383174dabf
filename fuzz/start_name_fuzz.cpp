// Fuzz target: a document's first line as the start name of a run on the built-in
// scenario, taken as the desktop program takes it (at most 255 bytes, up to the
// first carriage return).
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/start_name.h"
#include "fuzz/fuzz_engine.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartEngineForFuzzing(54321);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string startName(
      FirstLineStartName(std::string_view(reinterpret_cast<const char*>(data), size)));
  SeedRandom(static_cast<uint32_t>(size));
  GenerateStory(startName.c_str());
  return 0;
}

// A generation run allocates nothing: every global operator new of this test
// program is counted while a run is under way. It is a program of its own because
// it replaces operator new for the whole process.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "engine/engine.h"
#include "fixtures/scene_table_builder.h"
#include "fixtures/story_scenario.h"

namespace {

bool counting = false;
long allocations = 0;

void* Allocate(std::size_t size) {
  if (counting) ++allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (counting) ++allocations;
  return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

// Allocations made by body while counting.
template <typename Body>
long CountAllocations(Body body) {
  allocations = 0;
  counting = true;
  body();
  counting = false;
  return allocations;
}

}  // namespace

TEST(GenerationAllocation, CounterSeesAllocations) {
  EXPECT_GE(CountAllocations([] {
              std::string* text = new std::string(100, 'x');
              delete text;
            }),
            2);
}

TEST(GenerationAllocation, RunsAllocateNothing) {
  const struct {
    const char* what;
    bool builtin;
  } scenarios[] = {{"scenario of the built-in shape", false}, {"built-in scenario", true}};
  for (const auto& s : scenarios) {
    SCOPED_TRACE(s.what);
    SceneTableBuilder table;
    if (s.builtin) {
      InstallSceneTable(BuiltinSceneTable());
    } else {
      BuildStoryScenario(table);
    }
    UseStatisticsFile("/nonexistent/vellmoras-allocation.dat");
    StartEngine(4242);  // start-up may allocate: the variable store's buffers
    EXPECT_EQ(CountAllocations([] {
                for (int run = 0; run < 50; ++run) GenerateStory("");
              }),
              0);
    EXPECT_GT(storyBuffer.position, 0);
    InstallSceneTable(BuiltinSceneTable());
  }
}

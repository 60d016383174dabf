// write_story_scenario FILE: writes the scenario of the built-in one's shape that
// fixtures/story_scenario.h builds as a .scn file, for timing vellmoras-cli when no
// larger scenario file is at hand.
#include <cstdio>
#include <fstream>
#include <string>

#include "engine/engine.h"
#include "fixtures/scene_table_builder.h"
#include "fixtures/story_scenario.h"

namespace {

// A scenario line as the .scn format writes it.
std::string SourceLine(const std::string& line) {
  if (line.empty()) return "@empty";
  return line[0] == '@' ? "@" + line : line;
}

// "@branch TARGET [<COND]" of one record.
std::string BranchLine(const SceneRecord& record) {
  std::string text = "@branch " + std::to_string(record.target);
  if (record.condition != nullptr && record.condition[0] != nullptr) {
    text += std::string(" <") + record.condition[0];
  }
  return text;
}

void WriteScene(std::ofstream& out, int32_t n) {
  const SceneRecord* header = SceneHeader(n);
  out << "@scene " << n << ' ' << sceneNames[n - 1] << '\n';
  if (header->textLines == nullptr) out << "@nolines\n";
  for (int32_t i = 0; header->textLines != nullptr && header->textLines[i] != nullptr; ++i) {
    out << SourceLine(header->textLines[i]) << '\n';
  }
  const int32_t records = BlockRecordCount(header);
  for (int32_t k = 0; k < records; ++k) {
    if (k > 0 || header->target != 0 || header->condition != nullptr) {
      out << BranchLine(header[k]) << '\n';
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_story_scenario FILE\n");
    return 2;
  }
  SceneTableBuilder table;
  BuildStoryScenario(table);
  std::ofstream out(argv[1], std::ios::binary);
  out << "@# the scenario of fixtures/story_scenario.h, for timing vellmoras-cli\n";
  for (int32_t n = 1; n <= InstalledSceneCount(); ++n) WriteScene(out, n);
  out.close();
  return out ? 0 : 1;
}

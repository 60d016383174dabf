// Helper of the kill test: saves the visit statistics over and over until killed.
//
//   statistics_saver PATH SCENES
//
// Starts the engine on a table of SCENES empty scenes with the statistics file at
// PATH, writes "ready\n" to stdout, then for round j = 1, 2, ... sets the visits of
// every stored scene i (from 0) to j * 1000 + i and saves. Started from a file of
// round 0 (visits i, saveCount 0), every whole file it leaves belongs to one round
// j: visits j * 1000 + i and saveCount j in every record.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

#include "engine/engine_start.h"
#include "engine/scene_state.h"
#include "engine/settings.h"
#include "engine/statistics.h"
#include "fixtures/scene_table_builder.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const int32_t scenes = static_cast<int32_t>(std::atoi(argv[2]));
  if (scenes < 1 || scenes > kMaxScenes) return 2;
  SceneTableBuilder table;
  table.FillTo(scenes);
  table.Install();
  UseStatisticsFile(argv[1]);
  StartEngine();
  if (::write(STDOUT_FILENO, "ready\n", 6) != 6) return 1;
  for (int32_t round = 1;; ++round) {
    for (int32_t i = 0; i < StatisticsRecordCount(); ++i) sceneState.visits[i] = round * 1000 + i;
    SaveStatistics();
  }
}

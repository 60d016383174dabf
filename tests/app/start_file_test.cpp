// Start files as Linux writes them: lines ended by a line feed alone, and UTF-8
// text, name their scene in the desktop program from the command line and Ctrl+O.
#include "app_fixture.h"
#include "scenario/scene_table.h"

namespace {

// 早朝の時間帯に起動, the name of the built-in scene 2.
const char kMorningUtf8[] =
    "\xE6\x97\xA9\xE6\x9C\x9D\xE3\x81\xAE\xE6\x99\x82\xE9\x96\x93\xE5\xB8\xAF\xE3\x81\xAB\xE8"
    "\xB5\xB7\xE5\x8B\x95";

struct StartFileCase {
  const char* name;
  std::string bytes;
  int32_t scene;
};

}  // namespace

using StartFile = AppFixture;

TEST_F(StartFile, LineFeedAndUtf8FilesNameTheirScene) {
  const StartFileCase kCases[] = {
      {"LF", "vellmora_novels\nmore notes\n", 14},
      {"CR LF", "vellmora_novels\r\nmore notes\r\n", 14},
      {"UTF-8, LF", std::string(kMorningUtf8) + "\nmore notes\n", 2},
      {"UTF-8 with a byte-order mark, CR LF", "\xEF\xBB\xBF" + std::string(kMorningUtf8) + "\r\n",
       2},
  };
  for (const StartFileCase& c : kCases) {
    for (bool fromCommandLine : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (fromCommandLine ? ", command line" : ", Ctrl+O"));
      const QString path = WriteFile("start.txt", c.bytes);
      if (fromCommandLine) {
        ASSERT_TRUE(Start({path}));
      } else {
        ASSERT_TRUE(Start());
        openAnswer_ = path;
        Press(Qt::Key_O, Qt::ControlModifier);
      }
      EXPECT_EQ(FindSceneByName(StartName().c_str(), sceneNames), c.scene);
      EXPECT_EQ(ViewText(), Story());
      theApp.DestroyDocuments();
    }
  }
}

#include "cli/story_text.h"

#include <gtest/gtest.h>

#include <string>

// A story's CR LF pairs become LF, a lone CR stays, and the text is UTF-8 after
// whatever out held before; raw output is the story's own bytes.
TEST(AppendStoryText, TurnsEachCrLfIntoLfAndKeepsLoneCrs) {
  const struct {
    std::string story, utf8;
  } cases[] = {
      {"", ""},
      {"a\r\nb\r\n", "a\nb\n"},
      {"\r\n\r\n", "\n\n"},
      {"a\rb", "a\rb"},
      {"a\r", "a\r"},
      {"\r\r\n", "\r\n"},
      {"\n\r", "\n\r"},
      {"\x81\x40tea\r\n\x83\x41", "\xE3\x80\x80tea\n\xE3\x82\xA2"},  // full-width space, ア
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.story);
    std::string out = "x";
    AppendStoryText(c.story, false, out);
    EXPECT_EQ(out, "x" + c.utf8);
    out = "x";
    AppendStoryText(c.story, true, out);
    EXPECT_EQ(out, "x" + c.story);
  }
}

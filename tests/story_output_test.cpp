/*
 * Tests how story text is built: bytes gather in lineBuffer through AppendToLine and
 * AppendTextToLine, and FlushLine moves the line into storyBuffer, ending it with CR LF unless
 * joinNextLine is set. The flags atLineStart, indentPending and joinNextLine carry layout state
 * from one flush to the next. A pending indent is written as the full-width space \x81\x40 before
 * the first non-empty line. Both buffers keep their last byte for the terminating NUL.
 */
#include "engine/story_output.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/engine_fixture.h"

namespace {

class StoryOutput : public EngineTest {};

// One byte of each buffer is held for the NUL, so a line stores at most kLineCapacity - 1 bytes.
constexpr int32_t kLineRoom = kLineCapacity - 1;
constexpr int32_t kStoryRoom = kStoryCapacity - 1;

}  // namespace

TEST_F(StoryOutput, AppendToLineIgnoresNul) {
  AppendToLine('a');
  EXPECT_EQ(AppendToLine('\0'), 0);
  EXPECT_EQ(Line(), "a");
  EXPECT_EQ(lineBuffer.text[1], '\0');
}

TEST_F(StoryOutput, AFullLineKeepsItsFirstBytesAndStaysTerminated) {
  for (int32_t i = 0; i < kLineRoom; ++i)
    ASSERT_EQ(AppendToLine(static_cast<char>('a' + i % 26)), 1);
  const std::string full = Line();
  ASSERT_EQ(lineBuffer.length, kLineRoom);
  // Once the line is full, the append calls still return the number of bytes they were given, but
  // they store none of them.
  EXPECT_EQ(AppendToLine('!'), 1);
  EXPECT_EQ(AppendTextToLine("more"), 4);
  EXPECT_EQ(Line(), full);
  EXPECT_EQ(lineBuffer.text[kLineRoom], '\0');
}

TEST_F(StoryOutput, AppendTextToLineCountsTheWholeText) {
  EXPECT_EQ(AppendTextToLine(nullptr), 0);
  EXPECT_EQ(AppendTextToLine(""), 0);
  EXPECT_EQ(AppendTextToLine("ab\x81\x40"), 4);
  EXPECT_EQ(AppendTextToLine("c"), 1);
  EXPECT_EQ(Line(),
            "ab\x81\x40"
            "c");

  ClearLine();
  const std::string huge(3 * kLineCapacity, 'z');
  // The count stops at kLineCapacity instead of the text's 3 * kLineCapacity, and kLineRoom bytes
  // of it are stored.
  EXPECT_EQ(AppendTextToLine(huge.c_str()), kLineCapacity);  // reads no further
  EXPECT_EQ(lineBuffer.length, kLineRoom);
}

TEST_F(StoryOutput, FlushOfAnEmptyLineEndsTheStoryLineAndKeepsThePendingIndent) {
  indentPending = 1;
  // The 2 is the CR LF. An empty line does not use up the pending indent, so the indent waits for
  // the next line.
  EXPECT_EQ(FlushLine(), 2);
  EXPECT_EQ(Story(), "\r\n");
  EXPECT_EQ(atLineStart, 1);
  EXPECT_EQ(indentPending, 1);
  AppendTextToLine("Hello");
  FlushLine();
  EXPECT_EQ(Story(), "\r\n\x81\x40Hello\r\n");
  EXPECT_EQ(indentPending, 0);
}

TEST_F(StoryOutput, AJoinedFlushLeavesTheStoryLineOpen) {
  atLineStart = 1;
  AppendTextToLine(", and ");
  joinNextLine = 1;
  EXPECT_EQ(FlushLine(), 0);
  EXPECT_EQ(Story(), ", and ");
  EXPECT_EQ(joinNextLine, 0);
  EXPECT_EQ(atLineStart, 0);
  AppendTextToLine("then.");
  EXPECT_EQ(FlushLine(), 2);
  EXPECT_EQ(Story(), ", and then.\r\n");
  EXPECT_EQ(Line(), "");

  joinNextLine = 1;  // joined and empty: nothing written, only the flags cleared
  EXPECT_EQ(FlushLine(), 0);
  EXPECT_EQ(Story(), ", and then.\r\n");
  EXPECT_EQ(atLineStart, 0);
}

// The indent is skipped only when a line opens with two ASCII spaces or a full-width space. A
// single space, or another double-byte character such as \x81\x41, still gets the indent.
TEST_F(StoryOutput, ParagraphIndentUnlessTheLineOpensWithOne) {
  struct Case {
    std::string line;
    std::string story;
  } cases[] = {
      {"Hello", "\x81\x40Hello\r\n"},
      {"  1.", "  1.\r\n"},
      {"\x81\x40Indented", "\x81\x40Indented\r\n"},
      {" x", "\x81\x40 x\r\n"},
      {"x", "\x81\x40x\r\n"},
      {"\x81\x41x", "\x81\x40\x81\x41x\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ClearStory();
    indentPending = 1;
    AppendTextToLine(c.line.c_str());
    FlushLine();
    EXPECT_EQ(Story(), c.story);
    EXPECT_EQ(indentPending, 0);
  }
}

// FlushLine still returns 2 although the full story drops the CR LF, and the line is cleared all
// the same.
TEST_F(StoryOutput, AFullStoryDropsFurtherBytesLineEndsIncluded) {
  for (int32_t i = 0; i < kStoryRoom; ++i) AppendToStory('s');
  ASSERT_EQ(storyBuffer.position, kStoryRoom);
  AppendTextToLine("abc");
  EXPECT_EQ(FlushLine(), 2);
  EXPECT_EQ(storyBuffer.position, kStoryRoom);
  EXPECT_EQ(storyBuffer.text[kStoryRoom - 1], 's');
  EXPECT_EQ(storyBuffer.text[kStoryRoom], '\0');
  EXPECT_EQ(Line(), "");
}

// Clearing the buffers leaves the flags as they are. Only ResetLayoutFlags sets all three flags to
// zero.
TEST_F(StoryOutput, ClearingTheBuffersKeepsTheLayoutFlags) {
  AppendTextToLine("x");
  FlushLine();
  indentPending = 1;
  joinNextLine = 1;
  AppendTextToLine("left over");
  ClearStory();
  ClearLine();
  EXPECT_EQ(Story(), "");
  EXPECT_EQ(storyBuffer.text[0], '\0');
  EXPECT_EQ(Line(), "");
  EXPECT_EQ(lineBuffer.text[0], '\0');
  EXPECT_EQ(atLineStart, 1);
  EXPECT_EQ(indentPending, 1);
  EXPECT_EQ(joinNextLine, 1);
  ResetLayoutFlags();
  EXPECT_EQ(atLineStart + indentPending + joinNextLine, 0);
}

/*
 * Tests the scenario parser end to end: ParseScenario turns UTF-8 source into a ScenarioSource of
 * numbered scenes, each with a name, labels, lines, branches and source line numbers, and collects
 * ScenarioErrors; LoadedSceneTable lays a parsed source out as a SceneTable of null-terminated
 * scene lists and per-scene record blocks. FormatScenarioError and LoadScenarioFile cover
 * reporting and reading from disk. The helpers bundle a parse's result and turn error lists into
 * the text that failure messages and exact comparisons share.
 */
#include "scenario/scenario_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Scenes 1 to 7, the least a scenario holds; scene 7 ends on line 7.
std::string SystemScenes() {
  std::string text;
  for (int n = 1; n <= 7; ++n)
    text += "@scene " + std::to_string(n) + " s" + std::to_string(n) + "\n";
  return text;
}

struct Parsed {
  bool ok = false;
  ScenarioSource scenario;
  std::vector<ScenarioError> errors;
};

Parsed Parse(std::string_view text) {
  Parsed p;
  p.ok = ParseScenario(text, p.scenario, p.errors);
  return p;
}

// A fixed file name makes every formatted error start with "f.scn:", so whole lists can be
// compared as text.
std::string ErrorList(const std::vector<ScenarioError>& errors) {
  std::string text;
  for (const ScenarioError& e : errors) text += FormatScenarioError("f.scn", e) + "\n";
  return text;
}

// A null list and an empty one both give an empty vector, so a test that cares which it is checks
// the pointer too.
std::vector<std::string> Texts(const char* const* list) {
  std::vector<std::string> texts;
  for (; list != nullptr && *list != nullptr; ++list) texts.emplace_back(*list);
  return texts;
}

}  // namespace

TEST(ParseScenario, ReadsScenesLinesBranchesAndLabels) {
  // A leading byte-order mark and "@#" comment lines are dropped, CR LF ends a line, the blank
  // line after "@branch 8" gives no scenario line, and the last line has no newline.
  const Parsed p = Parse(
      "\xEF\xBB\xBF@# comment\r\n"
      "@scene 1 \xE5\xA7\x8B\xE3\x82\x81 start  \r\n"  // 始め, spaces kept
      "@label [start]\n"
      "@branch 8\n"
      "\n"
      "  {000013}  \n"
      "@@scene is a line\n"
      "@empty\n"
      "a\rb\n"
      "@scene 2 s2\n@scene 3 s3\n@scene 4 s4\n@scene 5 s5\n@scene 6 s6\n"
      "@scene 7 s7\n"
      "@nolines\n"
      "@scene 8 soup\n"
      "@branch 0 <%x==1>\n"
      "@branch 2 <\n"
      "@branch 3");
  ASSERT_TRUE(p.ok) << ErrorList(p.errors);
  ASSERT_EQ(p.scenario.scenes.size(), 8u);
  const ScenarioScene& first = p.scenario.scenes[0];
  // The name keeps its inner and trailing spaces and is stored in code page 932 bytes, not in the
  // UTF-8 of the source.
  EXPECT_EQ(first.name, "\x8En\x82\xDF start  ");
  EXPECT_EQ(first.labels, std::vector<std::string>{"[start]"});
  // Lines keep their spaces, "@@" stands for a line beginning with "@", @empty gives an empty
  // line, and a lone CR inside a line is kept.
  EXPECT_EQ(first.lines,
            (std::vector<std::string>{"  {000013}  ", "@scene is a line", "", "a\rb"}));
  ASSERT_EQ(first.branches.size(), 1u);
  // Target 8 is accepted though scene 8 comes later, so targets are checked against the whole
  // file.
  EXPECT_EQ(first.branches[0].target, 8);
  EXPECT_FALSE(first.branches[0].hasCondition);
  EXPECT_TRUE(p.scenario.scenes[6].nullLines);
  EXPECT_FALSE(p.scenario.scenes[5].nullLines);
  const std::vector<ScenarioBranch>& soup = p.scenario.scenes[7].branches;
  ASSERT_EQ(soup.size(), 3u);
  // The condition is stored without its opening "<"; a "<" alone sets hasCondition with an empty
  // condition.
  EXPECT_EQ(soup[0].condition, "%x==1>");
  EXPECT_TRUE(soup[1].hasCondition);
  EXPECT_EQ(soup[1].condition, "");
  EXPECT_EQ(soup[2].target, 3);
}

// Every scene and scenario line knows its line of the source, also through the
// loaded table; comments, empty lines and directives take lines too.
TEST(ParseScenario, KeepsTheSourceLineOfEveryScenarioLine) {
  const Parsed p = Parse(
      "@# comment\n"                             // 1
      "@scene 1 s1\n"                            // 2
      "@label [start]\n"                         // 3
      "\n"                                       // 4
      "first\r\n"                                // 5
      "@empty\n"                                 // 6
      "@@third\n"                                // 7
      "@scene 2 s2\n@scene 3 s3\n@scene 4 s4\n"  // 8 to 10
      "@scene 5 s5\n@scene 6 s6\n"               // 11, 12
      "@scene 7 s7\n"                            // 13
      "@nolines\n"                               // 14
      "@scene 8 s8\n"                            // 15
      "@branch 1\n"                              // 16
      "last\n");                                 // 17
  ASSERT_TRUE(p.ok) << ErrorList(p.errors);
  EXPECT_EQ(p.scenario.scenes[0].sourceLine, 2);
  EXPECT_EQ(p.scenario.scenes[0].lineSources, (std::vector<int32_t>{5, 6, 7}));
  EXPECT_EQ(p.scenario.scenes[6].sourceLine, 13);
  EXPECT_EQ(p.scenario.scenes[7].lineSources, std::vector<int32_t>{17});
  const LoadedSceneTable loaded(p.scenario);
  const SceneSource* sources = loaded.table().sceneSources;
  ASSERT_NE(sources, nullptr);
  EXPECT_EQ(sources[0].sceneLine, 2);
  EXPECT_EQ((std::vector<int32_t>(sources[0].lines, sources[0].lines + 3)),
            (std::vector<int32_t>{5, 6, 7}));
  // A scene with no lines gets a null line list rather than an empty one.
  EXPECT_EQ(sources[1].lines, nullptr);  // no lines
  EXPECT_EQ(sources[7].sceneLine, 15);
  EXPECT_EQ(sources[7].lines[0], 17);
  EXPECT_EQ(sources[7].branches[0], 16);    // the header's branch
  EXPECT_EQ(sources[6].branches, nullptr);  // no @branch
}

TEST(ParseScenario, ReportsEachErrorAtItsLine) {
  const std::string base = SystemScenes();  // lines 1 to 7
  std::string scenes397;
  for (int n = 1; n <= 397; ++n) scenes397 += "@scene " + std::to_string(n) + " s\n";
  std::string branches101 = base;
  for (int i = 0; i < 101; ++i) branches101 += "@branch 1\n";
  struct Case {
    const char* what;
    std::string text;
    int32_t line;
    const char* message;
  } cases[] = {
      {"not UTF-8", base + "ok\n\xC3(\n", 9, "bytes that are not UTF-8 at byte 1"},
      {"NUL", base + std::string("a\0b\n", 4), 8, "NUL character at byte 2"},
      {"no code page 932 form", base + "x\xF0\x9F\x98\x80\n", 8,
       "at column 2 has no code page 932"},
      {"no form in a name", base + "@scene 8 \xF0\x9F\x98\x80\n", 8,
       "at column 10 has no code page"},
      {"no form in a condition", base + "@branch 1 <\xF0\x9F\x98\x80\n", 8, "at column 12 has no"},
      {"line before @scene", "@# fine\ntext\n" + base, 2, "scenario line before the first @scene"},
      {"directive before @scene", "@branch 1\n" + base, 1, "@branch before the first @scene"},
      {"@@ before @scene", "@@x\n" + base, 1, "scenario line before the first @scene"},
      {"unknown directive", base + "@goto 3\n", 8, "unknown directive \"@goto\""},
      {"bare @", base + "@\n", 8, "unknown directive \"@\""},
      {"number out of sequence", base + "@scene 9 x\n", 8, "scene number \"9\" out of sequence"},
      {"number repeated", base + "@scene 7 x\n", 8, "expected 8"},
      {"number not a number", base + "@scene eight x\n", 8, "\"eight\" out of sequence"},
      {"scene without name", base + "@scene 8\n", 8, "scene 8 has no name"},
      {"scene with empty name", base + "@scene 8 \n", 8, "scene 8 has no name"},
      {"@nolines with lines", base + "@nolines\ntext\n", 8, "@nolines in a scene that has lines"},
      {"@nolines argument", base + "@nolines x\n", 8, "@nolines takes no arguments"},
      {"@empty argument", base + "@empty x\n", 8, "@empty takes no arguments"},
      {"target not a number", base + "@branch x\n", 8, "branch target \"x\" is not a number"},
      {"negative target", base + "@branch -1\n", 8, "is not a number"},
      {"empty target", base + "@branch\n", 8, "branch target \"\" is not a number"},
      {"target 8 of 7", base + "@branch 8\n", 8, "branch target 8 names no scene"},
      {"target 99999", "@scene 1 a\n@branch 99999\n" + base.substr(12), 2, "99999 names no scene"},
      {"huge target", base + "@branch 123456789012\n", 8, "names no scene"},
      {"condition without <", base + "@branch 1 %x==1>\n", 8, "must begin with \"<\""},
      {"further branch 0", base + "@branch 1\n@branch 0\n", 9, "would be an all-zero record"},
      {"397 scenes", scenes397, 397, "more than 396 scenes"},
      {"scenes 6 and 7 missing", "@scene 1 a\n@scene 2 b\n\n", 3, "scene 6, 7 missing"},
      {"empty file", "", 1, "scene 1, 6, 7 missing"},
      {"line of 4096 bytes", base + std::string(4096, 'x') + "\n", 8, "of 4096 bytes"},
      {"line of 5000 bytes", base + std::string(5000, 'x'), 8, "scenario line of 5000 bytes"},
      {"2048 double-byte characters",
       base +
           [] {
             // 2048 three-byte UTF-8 characters are 6144 bytes, but two bytes each, 4096, in code
             // page 932.
             std::string s;
             for (int i = 0; i < 2048; ++i) s += "\xE3\x82\xA2";
             return s;
           }(),
       8, "of 4096 bytes in code page 932"},
      {"name of 4096 bytes", base + "@scene 8 " + std::string(4096, 'n'), 8, "scene name of 4096"},
      {"block of 101 records", branches101, 108, "block of more than 100 records"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Parsed p = Parse(c.text);
    EXPECT_FALSE(p.ok);
    // Exactly one error each, so a single mistake must not set off further errors.
    ASSERT_EQ(p.errors.size(), 1u) << ErrorList(p.errors);
    EXPECT_EQ(p.errors[0].line, c.line);
    EXPECT_NE(p.errors[0].message.find(c.message), std::string::npos) << p.errors[0].message;
  }
}

TEST(ParseScenario, AcceptsTheLimitsThemselves) {
  std::string scenes396;
  for (int n = 1; n <= 396; ++n) scenes396 += "@scene " + std::to_string(n) + " s\n";
  std::string branches100 = SystemScenes() + "@branch 0\n";
  for (int i = 1; i < 100; ++i) branches100 += "@branch 1\n";
  std::string doubleBytes;  // 2047 double-byte characters and one byte: 4095 bytes
  for (int i = 0; i < 2047; ++i) doubleBytes += "\xE3\x82\xA2";
  // Each text sits exactly at a limit: 396 scenes, a block of 100 records from @branch 0 and 99
  // more, and lines of 4095 bytes, one in ASCII and one mostly double-byte.
  const std::string cases[] = {
      scenes396,
      branches100,
      SystemScenes() + std::string(4095, 'x'),
      SystemScenes() + doubleBytes + "x",
      SystemScenes() + "@branch 0 <x>\n@branch 0 <y>\n",  // a first @branch 0 is the header's
  };
  for (const std::string& text : cases) {
    const Parsed p = Parse(text);
    EXPECT_TRUE(p.ok) << ErrorList(p.errors);
  }
}

// After one number out of sequence the scenes that follow it in order are not
// reported again; a second slip is.
TEST(ParseScenario, ReportsANumberOutOfSequenceOnce) {
  // The expected number follows the last @scene seen: after 9 the parser expects 10, so 10 and 11
  // pass and 13 is reported as expecting 12.
  const Parsed p = Parse(SystemScenes() + "@scene 9 a\n@scene 10 b\n@scene 11 c\n@scene 13 d\n");
  EXPECT_EQ(ErrorList(p.errors),
            "f.scn:8: scene number \"9\" out of sequence; expected 8\n"
            "f.scn:11: scene number \"13\" out of sequence; expected 12\n");
}

// A CR at the very end of the file ends the last line as CR LF would.
TEST(ParseScenario, CarriageReturnAtTheEndEndsTheLastLine) {
  // One case ends inside the scene header, the other inside a scenario line; the name and the line
  // both lose the CR.
  for (const std::string last : {"@scene 8 soup\r", "@scene 8 soup\ntext\r"}) {
    SCOPED_TRACE(last);
    const Parsed p = Parse(SystemScenes() + last);
    ASSERT_TRUE(p.ok) << ErrorList(p.errors);
    const ScenarioScene& soup = p.scenario.scenes.back();
    EXPECT_EQ(soup.name, "soup");
    for (const std::string& line : soup.lines) EXPECT_EQ(line, "text");
  }
}

TEST(ParseScenario, ReportsEveryErrorInLineOrder) {
  const Parsed p = Parse("text\n@scene 1 a\n@branch 50\n@bogus\n@scene 3 c\n");
  ASSERT_EQ(p.errors.size(), 5u) << ErrorList(p.errors);
  EXPECT_EQ(ErrorList(p.errors),
            "f.scn:1: scenario line before the first @scene; begin a scene first\n"
            "f.scn:3: branch target 50 names no scene; the file has scenes 1 to 2\n"
            "f.scn:4: unknown directive \"@bogus\"; use @scene, @label, @nolines, @branch or "
            "@empty, or write @@ for a line that begins with @\n"
            "f.scn:5: scene number \"3\" out of sequence; expected 2\n"
            "f.scn:5: scene 6, 7 missing; every scenario needs scenes 1, 6 and 7\n");
}

TEST(ParseScenario, StopsAfterTooManyErrorsInBinaryJunk) {
  std::string junk;
  // (i * 7919) % 251 + 1 stays within 1 to 251, so the junk holds no NUL; each of the 2000 lines
  // of a lone 0xFF byte is not UTF-8.
  for (int i = 0; i < 100000; ++i) junk += static_cast<char>((i * 7919) % 251 + 1);
  for (int i = 0; i < 2000; ++i) junk += "\xFF\n";
  const Parsed p = Parse(junk);
  EXPECT_FALSE(p.ok);
  // Reporting stops at kMaxReportedErrors, and one more error says so.
  ASSERT_EQ(p.errors.size(), kMaxReportedErrors + 1);
  EXPECT_NE(p.errors.back().message.find("too many errors"), std::string::npos);
}

TEST(FormatScenarioError, NamesFileAndLine) {
  EXPECT_EQ(FormatScenarioError("a.scn", {12, "bad"}), "a.scn:12: bad");
  EXPECT_EQ(FormatScenarioError("a.scn", {0, "cannot read"}), "a.scn: cannot read");
}

TEST(LoadScenarioFile, ReportsAFileThatCannotBeRead) {
  ScenarioSource scenario;
  std::vector<ScenarioError> errors;
  EXPECT_FALSE(LoadScenarioFile("/nonexistent/dir/x.scn", scenario, errors));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].line, 0);
  // errors is not cleared, so only the failure is checked for the directory.
  EXPECT_FALSE(LoadScenarioFile("/", scenario, errors));  // a directory
}

TEST(LoadedSceneTable, LaysOutHeaderBranchesAndTerminatorPerScene) {
  const Parsed p = Parse(SystemScenes() +
                         "@nolines\n"
                         "@scene 8 soup\n@label L\n@branch 2 <c>\n@branch 3\n@branch 0 <d>\n"
                         "@scene 9 lines\nfirst\n@empty\n");
  ASSERT_TRUE(p.ok) << ErrorList(p.errors);
  const LoadedSceneTable loaded(p.scenario);
  const SceneTable& t = loaded.table();
  ASSERT_EQ(Texts(t.sceneNames).size(), 9u);
  // Both scene lists end with a null entry, at index 9 for 9 scenes.
  EXPECT_EQ(t.sceneHeaders[9], nullptr);
  EXPECT_STREQ(t.sceneNames[7], "soup");

  const SceneRecord* empty = t.sceneHeaders[0];
  EXPECT_EQ(BlockRecordCount(empty), 1);
  ASSERT_NE(empty->textLines, nullptr);  // no lines: an empty list
  EXPECT_EQ(empty->textLines[0], nullptr);
  // A block ends with an empty record, so scene 1's block is its header and the terminator.
  EXPECT_TRUE(IsEmptyRecord(empty[1]));
  EXPECT_EQ(t.sceneHeaders[6]->textLines, nullptr);  // @nolines: a null list

  const SceneRecord* soup = t.sceneHeaders[7];
  // Scene 8's three branches make three records: the first branch fills the header, which also
  // holds the label.
  ASSERT_EQ(BlockRecordCount(soup), 3);
  EXPECT_EQ(Texts(soup[0].labelLines), std::vector<std::string>{"L"});
  EXPECT_EQ(Texts(soup[0].condition), std::vector<std::string>{"c>"});
  EXPECT_EQ(soup[0].target, 2);
  EXPECT_EQ(soup[1].condition, nullptr);
  EXPECT_EQ(soup[1].target, 3);
  EXPECT_EQ(Texts(soup[2].condition), std::vector<std::string>{"d>"});
  // A later @branch 0 is allowed here because it has a condition, so its record is not all zero.
  EXPECT_EQ(soup[2].target, 0);
  EXPECT_TRUE(IsEmptyRecord(soup[3]));
  // Blocks lie back to back: scene 8's three records and terminator end where scene 9's header
  // begins.
  EXPECT_EQ(soup + 4, t.sceneHeaders[8]);
  // @empty gives an empty string among the lines.
  EXPECT_EQ(Texts(t.sceneHeaders[8]->textLines), (std::vector<std::string>{"first", ""}));
}

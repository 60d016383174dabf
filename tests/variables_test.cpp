/*
 * Checks the variable store: slot creation and look-up by exact name, the "%" number form and "%D"
 * full-width form that share one slot with the text form, print counts, value and name limits,
 * refusal when full, and trace lines. The fixture's Print helper clears the line buffer, calls
 * PrintVariable and returns what was appended, with PrintVariable's result, which in these cases
 * equals the number of bytes printed. Tests that draw random choices first script the draws with
 * ScriptRandom, so printed alternatives are fixed. PreparedSlots changes the prepared slot count
 * for one test and restores it when it goes out of scope.
 */
#include "engine/variables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/random.h"
#include "engine/settings.h"
#include "engine/story_output.h"
#include "engine/work_budget.h"
#include "tests/engine_fixture.h"

namespace {

class VariableStoreTest : public EngineTest {
 protected:
  // PrintVariable's result together with the text it appended.
  static std::string Print(const char* writtenName, int& result) {
    ClearLine();
    result = PrintVariable(writtenName);
    return Line();
  }
  static std::string Print(const char* writtenName) {
    int result = 0;
    return Print(writtenName, result);
  }
};

// Restores the number of prepared slots when a test pretends that allocation failed.
struct PreparedSlots {
  // Saves the real count before overwriting it, so the destructor can put it back even when an
  // assertion ends the test early.
  explicit PreparedSlots(int32_t count) : saved(variableStore.prepared) {
    variableStore.prepared = count;
  }
  ~PreparedSlots() { variableStore.prepared = saved; }
  int32_t saved;
};

// The message is written to the story once for each refused creation and ends in CR LF.
std::string kEnglishFull(const std::string& name) {
  return "Variable \"" + name + "\" could not be defined as count of variables exceed max 80\r\n";
}

}  // namespace

// The "%" prefix selects the number form: the slot is stored as "No" without the prefix, and an
// unset number prints 0 without creating a slot. With 1 + -1.5 = -0.5 the printed integer part is
// "-0", sign kept.
TEST_F(VariableStoreTest, NumberingSceneCountsAndPrints) {
  int result = 0;
  EXPECT_EQ(Print("%No", result), "0");
  EXPECT_EQ(result, 1);
  EXPECT_EQ(variableStore.count, 0);  // printing creates nothing
  EXPECT_EQ(AddToVariable("%No", 1), 1);
  EXPECT_EQ(FindVariable("No"), 0);
  EXPECT_EQ(Print("%No", result), "1");
  EXPECT_EQ(result, 1);
  EXPECT_EQ(Print("%DNo", result), "\x82\x50");
  EXPECT_EQ(result, 2);
  EXPECT_EQ(AddToVariable("%No", -1.5), 1);
  EXPECT_EQ(Print("%No"), "-0");
}

// An unset or emptied variable prints its own name, and its print count stays 0. Each print of a
// set value adds 1, so two prints give 2.
TEST_F(VariableStoreTest, StringValuesPrintAndCountTheirPrints) {
  int result = 0;
  EXPECT_EQ(Print("soup", result), "soup");  // an unset variable prints its name
  EXPECT_EQ(result, 4);
  EXPECT_EQ(AssignVariable("soup", "corn soup"), 1);
  EXPECT_EQ(Print("soup", result), "corn soup");
  EXPECT_EQ(result, 9);
  Print("soup");
  EXPECT_EQ(variableStore.useCount[FindVariable("soup")], 2);

  EXPECT_EQ(AssignVariable("soup", ""), 1);  // emptied: prints its name, count back at 0
  EXPECT_EQ(variableStore.useCount[FindVariable("soup")], 0);
  EXPECT_EQ(Print("soup", result), "soup");
  EXPECT_EQ(variableStore.useCount[FindVariable("soup")], 0);
  EXPECT_EQ(Print("$soup"), "$soup");
}

TEST_F(VariableStoreTest, AssignmentRules) {
  EXPECT_EQ(AssignVariable("x", ""), 0);  // an empty value never creates a variable
  EXPECT_EQ(FindVariable("x"), -1);
  EXPECT_EQ(AssignVariable("x", "%y"), 1);  // ignored, but x now exists and is empty
  EXPECT_EQ(FindVariable("x"), 0);
  EXPECT_EQ(Print("x"), "x");
  AssignVariable("x", "keep");
  AssignVariable("x", "%y");
  EXPECT_EQ(Print("x"), "keep");

  AssignVariable("%initial_flag", "1");
  EXPECT_EQ(Print("%initial_flag"), "1");
  AssignVariable("%initial_flag", "abc");  // no number: unchanged
  AssignVariable("%initial_flag", "%7");
  EXPECT_EQ(Print("%initial_flag"), "1");
  AssignVariable("%n", "12abc");
  EXPECT_EQ(Print("%n"), "12");
  EXPECT_EQ(AssignVariable("%fresh", "abc"), 1);  // created and left at 0
  EXPECT_EQ(Print("%fresh"), "0");
  AssignVariable("%x", "3.25");
  EXPECT_EQ(Print("%x"), "3");
  EXPECT_EQ(variableStore.number[FindVariable("x")], 3.25);  // one slot for every form
  EXPECT_EQ(Print("x"), "keep");
}

// Names are case-sensitive and may hold spaces. On assignment "%DNo" names variable "DNo", but on
// printing "%D" selects the full-width form of "No", which is unset and prints 0; "%DDNo" prints
// DNo's value in that form.
TEST_F(VariableStoreTest, NamesAreExactAndPrefixesChooseTheForm) {
  AssignVariable("soup", "a");
  AssignVariable("Soup", "b");
  AssignVariable("bid club", "c");
  EXPECT_EQ(variableStore.count, 3);
  EXPECT_EQ(Print("Soup"), "b");
  EXPECT_EQ(Print("bid club"), "c");
  EXPECT_EQ(AddToVariable("x", 1), 0);  // "++" without "%" does nothing
  EXPECT_EQ(FindVariable("x"), -1);
  AssignVariable("%DNo", "5");    // the numeric variable "DNo"
  EXPECT_EQ(Print("%DNo"), "0");  // printing "%D" means full-width "No"
  EXPECT_EQ(Print("%DDNo"), "\x82\x54");
}

// A value is cut to kVariableTextSize - 1 bytes. A name of that length is still found, but a name
// of kCompareLimit bytes is never found, so it gets a fresh slot at each use; here that makes slot
// 2.
TEST_F(VariableStoreTest, LongValuesAreCutToTheValueSize) {
  const std::string longValue(kVariableTextSize + 500, 'v');
  AssignVariable("long", longValue.c_str());
  EXPECT_EQ(std::string(variableStore.value[FindVariable("long")]).size(),
            static_cast<size_t>(kVariableTextSize - 1));
  const std::string longName(kVariableTextSize - 1, 'n');
  EXPECT_EQ(AddToVariable(("%" + longName).c_str(), 2), 1);
  EXPECT_EQ(FindVariable(longName.c_str()), 1);
  // A name as long as the comparison limit never compares equal, not even to itself.
  const std::string limitName(kCompareLimit, 'm');
  EXPECT_EQ(AddToVariable(("%" + limitName).c_str(), 2), 1);
  EXPECT_EQ(variableStore.count, 3);
  EXPECT_EQ(FindVariable(limitName.c_str()), -1);
}

// A value's print is the same, with the same work and draws, whether it is taken as
// it stands (no "|" or "(" byte) or reduced afresh.
TEST_F(VariableStoreTest, PrintingAValueAsItStandsMatchesReducingIt) {
  const char* const values[] = {
      "tea",          "a[b]c ~x-",  "\x82\xA0\x82\xA2",  // plain: ASCII, syntax bytes, あい
      "\x83\x7C",                                        // ポ: its trail byte is "|"
      "(tea|coffee)", "tea|coffee", "x(y)",
  };
  for (const char* value : values) {
    SCOPED_TRACE(value);
    AssignVariable("drink", value);
    const int slot = FindVariable("drink");
    ASSERT_GE(slot, 0);
    // The same scripted draws before both prints, so the path that takes a value as it stands and
    // the path that reduces it must agree on result, text and work.
    ScriptRandom({0, 0});
    ClearLine();
    ResetWork();
    const int reducedResult = PrintExpandedValue(variableStore.value[slot]);
    const std::string reduced = Line();
    const int64_t reducedWork = WorkDone();
    ScriptRandom({0, 0});
    ClearLine();
    ResetWork();
    EXPECT_EQ(PrintValue(slot), reducedResult);
    EXPECT_EQ(Line(), reduced);
    EXPECT_EQ(WorkDone(), reducedWork);
  }
}

TEST_F(VariableStoreTest, ValuesWithChoicesAreReducedAfreshAtEachPrint) {
  AssignVariable("drink", "(tea|coffee)");
  // A draw of 0 picks the first alternative and 32767 the last; the stored value keeps its
  // parentheses, so each print reduces it again.
  ScriptRandom({0, 32767});
  EXPECT_EQ(Print("drink"), "tea");
  EXPECT_EQ(Print("drink"), "coffee");
  EXPECT_STREQ(variableStore.value[FindVariable("drink")], "(tea|coffee)");
  AssignVariable("side", "bread|rice");
  ScriptRandom({32767});
  EXPECT_EQ(Print("side"), "rice");
}

// PrintFullWidth returns the bytes it wrote and shows at most four characters, counting a minus
// sign: 12345 prints the same as 1234, and -1234 shows the sign and three digits.
TEST_F(VariableStoreTest, FullWidthFormPrintsTheFirstFourCharacters) {
  struct Case {
    double number;
    std::string text;
  } cases[] = {
      {0, "\x82\x4F"},
      {1234, "\x82\x50\x82\x51\x82\x52\x82\x53"},
      {12345, "\x82\x50\x82\x51\x82\x52\x82\x53"},
      {9.6, "\x82\x50\x82\x4F"},
      {-12, "\x81\x7C\x82\x50\x82\x51"},
      {-1234, "\x81\x7C\x82\x50\x82\x51\x82\x52"},
      // Values out of range after arithmetic: full-width "inf" and "nan".
      {HUGE_VAL, "\x82\x89\x82\x8E\x82\x86"},
      {-HUGE_VAL, "\x81\x7C\x82\x89\x82\x8E\x82\x86"},
      {std::fabs(NAN), "\x82\x8E\x82\x81\x82\x8E"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    ClearLine();
    EXPECT_EQ(PrintFullWidth(c.number), static_cast<int>(c.text.size()));
    EXPECT_EQ(Line(), c.text);
  }
}

// 1e300 prints as 301 bytes of digits, with no exponent and no cut at four characters.
TEST_F(VariableStoreTest, HugeNumbersPrintWhole) {
  AssignVariable("%big", "1e300");
  int result = 0;
  const std::string printed = Print("%big", result);
  EXPECT_EQ(result, 301);
  EXPECT_EQ(printed[0], '1');
  EXPECT_EQ(printed.size(), 301u);
}

// After kMaxVariables slots, any new name is refused: CreateVariable returns -1, AssignVariable
// and AddToVariable return 0, and each refusal writes one message. Existing slots can still be
// read and assigned.
TEST_F(VariableStoreTest, AFullStoreRefusesNewNamesWithAMessage) {
  for (int i = 0; i < kMaxVariables; ++i) {
    ASSERT_EQ(AddToVariable(("%v" + std::to_string(i)).c_str(), i), 1);
  }
  EXPECT_EQ(CreateVariable("extra"), -1);
  EXPECT_EQ(AssignVariable("more", "x"), 0);
  EXPECT_EQ(AddToVariable("%most", 1), 0);
  EXPECT_EQ(Story(), kEnglishFull("extra") + kEnglishFull("more") + kEnglishFull("most"));
  EXPECT_EQ(variableStore.count, kMaxVariables);
  EXPECT_EQ(FindVariable("more"), -1);
  EXPECT_EQ(Print("%v79"), "79");
  EXPECT_EQ(AssignVariable("v3", "still works"), 1);
  EXPECT_EQ(Print("v3"), "still works");

  ClearStory();
  ClearLine();
  // With English messages off, the refusal text comes out in the other message language.
  engineSettings.englishMessages = false;
  CreateVariable("extra");
  EXPECT_EQ(Story(),
            "\x95\xCF\x90\x94\x81\x75"
            "extra"
            "\x81\x76\x82\xCD\x95\xCF\x90\x94\x82\xCC\x8F\xE3\x8C\xC0\x82\x57\x82\x4F\x8C\xC2"
            "\x82\xF0\x89\x7A\x82\xA6\x82\xBD\x82\xCC\x82\xC5\x92\xE8\x8B\x60\x82\xC5\x82\xAB"
            "\x82\xDC\x82\xB9\x82\xF1\x81\x42\r\n");
}

// Only prepared slots can be used, so with 3 prepared the fourth creation is refused with the same
// message as a full store.
TEST_F(VariableStoreTest, SlotsWithoutBuffersCountAsFull) {
  PreparedSlots onlyThree(3);
  for (const char* name : {"a", "b", "c"}) EXPECT_GE(CreateVariable(name), 0);
  EXPECT_EQ(CreateVariable("d"), -1);
  EXPECT_EQ(Story(), kEnglishFull("d"));
  EXPECT_EQ(variableStore.count, 3);
}

// After a reset, the next creation reuses slot 0 with an empty value, a print count of 0 and the
// number 0.
TEST_F(VariableStoreTest, ANewRunForgetsEveryVariable) {
  AssignVariable("soup", "corn soup");
  AssignVariable("%No", "7");
  Print("soup");
  ResetVariableStore();
  EXPECT_EQ(Print("soup"), "soup");
  EXPECT_EQ(Print("%No"), "0");
  AddToVariable("%fresh", 1);  // takes the old slot 0, initialised afresh
  EXPECT_EQ(FindVariable("fresh"), 0);
  EXPECT_EQ(Print("fresh"), "fresh");
  EXPECT_EQ(variableStore.useCount[0], 0);
  EXPECT_EQ(Print("%fresh"), "1");
}

// With variable tracing on, a text assignment writes two lines into the story; a numeric
// assignment writes none. A print writes one trace line, and a missing name writes another, but
// the bytes of the trace line are not counted in the print's result.
TEST_F(VariableStoreTest, TraceLinesGoIntoTheStory) {
  engineSettings.traceVariables = true;
  AssignVariable("soup", "corn soup");
  EXPECT_EQ(Story(),
            "\x95\xCF\x90\x94 1\x94\xD4=soup\x93\x6F\x98\x5E\r\n"
            "\x95\xCF\x90\x94[soup=corn soup]\x95\xCF\x8D\x58\r\n");
  ClearStory();
  AssignVariable("%No", "3");  // the numeric form writes no trace line
  ClearStory();
  int result = 0;
  EXPECT_EQ(Print("soup", result), "corn soup");
  EXPECT_EQ(result, 9);  // the trace line is not counted
  Print("missing");
  EXPECT_EQ(Story(),
            "\x95\xCF\x90\x94\x83\x54\x81\x5B\x83\x60\x94\xD4\x8D\x86:  0\r\n"
            "\x95\xCF\x90\x94\x83\x54\x81\x5B\x83\x60\x94\xD4\x8D\x86: -1\r\n");
}

// Each of the two trace lines is cut to kLineCapacity - 1 bytes before its 2-byte CR LF, so huge
// names and values cannot make the story grow past that.
TEST_F(VariableStoreTest, TraceLinesOfHugeNamesAndValuesStayBounded) {
  engineSettings.traceVariables = true;
  const std::string name(kVariableTextSize - 1, 'n');
  const std::string value(kVariableTextSize - 1, 'v');
  AssignVariable(name.c_str(), value.c_str());
  // Two trace lines, each cut to the line capacity, each with its line end.
  EXPECT_EQ(storyBuffer.position, 2 * (kLineCapacity - 1 + 2));
}

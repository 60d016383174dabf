/*
 * Tests the condition engine in its three stages. ParseCondition splits the text after a "<" into
 * a left operand, an operator, a right operand and an end position, using the per-byte CharClass
 * array from ClassifyText so that a trail byte of a two-byte character is never read as an
 * operator or as the closing ">". CompareOperands turns the two operands into a Relation: numbers
 * when a side has a "%" or "$" prefix, text otherwise. ConditionHolds maps operator and relation
 * to 1 or 0. The fixture's Holds chains all three, and the tests check each stage alone and then
 * through the variable store.
 */
#include "engine/conditions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/settings.h"
#include "engine/variables.h"
#include "tests/engine_fixture.h"

namespace {

using Op = ConditionOperator;

class Conditions : public EngineTest {
 protected:
  // Evaluates the condition that text holds after its "<", as every caller does.
  static bool Holds(const char* text) {
    // The class and operand buffers are sized kLineCapacity, as the callers' own areas are.
    CharClass classes[kLineCapacity];
    ClassifyText(text, classes);
    char left[kLineCapacity];
    char right[kLineCapacity];
    int32_t position = 0;
    // The operator starts as None, so a text that ends before any operator leaves it None and the
    // condition fails.
    Op op = Op::None;
    ParseCondition(text, classes, position, left, right, op);
    // ConditionHolds returns an int, and only 1 counts as holding.
    return ConditionHolds(op, CompareOperands(left, right)) == 1;
  }
};

}  // namespace

TEST_F(Conditions, ParseConditionReadsOperandsAndOperator) {
  struct Case {
    const char* text;
    const char* left;
    Op op;
    const char* right;
    int32_t end;
  } cases[] = {
      {"%initial_flag==0>", "%initial_flag", Op::Equal, "0", 17},
      {"soup==corn soup>rest", "soup", Op::Equal, "corn soup", 16},
      {"3<%No>", "3", Op::Less, "%No", 6},
      {"$soup>=2>", "$soup", Op::GreaterOrEqual, "2", 9},
      {"a<=b>", "a", Op::LessOrEqual, "b", 5},
      {"a!=b>", "a", Op::NotEqual, "b", 5},
      {"x=5>", "x", Op::Equal, "", 4},  // "=" swallows the byte after it
      {"x!5>", "x", Op::NotEqual, "", 4},
      {"flag>rest", "flag", Op::Greater, "rest", 9},
      {"flag>=rest>x", "flag", Op::GreaterOrEqual, "rest", 11},
      {"%No == 3>", "%No ", Op::Equal, " 3", 9},
      {"x==>", "x", Op::Equal, "", 4},
      {"a\x81=b==c>", "a\x81=b", Op::Equal, "c", 8},  // trail byte 0x3D is no "="
      {"a==b\x81>c>", "a", Op::Equal, "b\x81>c", 8},
      // Cut short: the position stays on the terminator.
      {"flag", "flag", Op::None, "", 4},
      {"", "", Op::None, "", 0},
      {"x=", "x", Op::Equal, "", 2},
      {"x!", "x", Op::NotEqual, "", 2},
      {"x<", "x", Op::Less, "", 2},
      {"x>=", "x", Op::GreaterOrEqual, "", 3},
      {"x==5", "x", Op::Equal, "5", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Classes are computed for at most 64 bytes, which covers every case text.
    CharClass classes[64];
    ClassifyText(c.text, classes, 64);
    char left[kLineCapacity];
    char right[kLineCapacity];
    int32_t position = 0;
    // The operator starts as Equal so that cases expecting None show that ParseCondition writes
    // it.
    Op op = Op::Equal;
    EXPECT_EQ(ParseCondition(c.text, classes, position, left, right, op), 0);
    EXPECT_STREQ(left, c.left);
    EXPECT_EQ(op, c.op);
    EXPECT_STREQ(right, c.right);
    EXPECT_EQ(position, c.end);
  }
}

TEST_F(Conditions, OperandsAreCutToFitTheCallersAreas) {
  // The left operand is kTokenLimit + 50 bytes long, well past the limit, before "==1>" begins.
  const std::string text = std::string(kTokenLimit + 50, 'a') + "==1>";
  std::vector<CharClass> classes(text.size() + 1);
  ClassifyText(text.c_str(), classes.data(), static_cast<int32_t>(classes.size()));
  std::vector<char> left(kLineCapacity);
  std::vector<char> right(kLineCapacity);
  int32_t position = 0;
  Op op = Op::Equal;
  ParseCondition(text.c_str(), classes.data(), position, left.data(), right.data(), op);
  // The operand is cut to kLineCapacity - 1 bytes, which leaves room for its terminator.
  EXPECT_EQ(std::string(left.data()).size(), static_cast<size_t>(kLineCapacity - 1));
  EXPECT_EQ(op, Op::None);  // the token limit came before the operator
}

TEST_F(Conditions, CompareOperandsByKind) {
  AssignVariable("soup", "corn soup");
  AssignVariable("%No", "5");
  AssignVariable("%x", "0.5");
  // The use count is set directly so that "$soup" has a known value of 2.
  variableStore.useCount[FindVariable("soup")] = 2;
  // The variable count is saved to show later that comparing creates no variables.
  const int32_t count = variableStore.count;
  struct Case {
    const char* left;
    const char* right;
    Relation relation;
  } cases[] = {
      {"%initial_flag", "0", Relation::Equal},
      {"soup", "corn soup", Relation::Equal},
      {"soup", "tomato soup", Relation::Unequal},
      {"soup", "corn soup ", Relation::Unequal},
      {"missing", "", Relation::Equal},
      {"missing", "x", Relation::Unequal},
      {"3", "%No", Relation::Less},
      {"7 cups", "%No", Relation::Greater},
      {"abc", "%No", Relation::Less},  // a literal without a number is 0
      {"%No", "%No", Relation::Equal},
      {"$soup", "2", Relation::Equal},
      {"%No", "$soup", Relation::Greater},
      {"$missing", "%missing", Relation::Equal},
      {"%No ", "3", Relation::Less},  // "No " does not exist
      {"%No", "3 chapters", Relation::Greater},
      {"%x", "0.5", Relation::Equal},
      {"%x", "abc", Relation::Greater},
      {"%No", "", Relation::Greater},
      {"%Dx", "0", Relation::Equal},  // the numeric variable "Dx"
      {"%No", "0x10", Relation::Greater},
      {"soup", "%No", Relation::Less},  // plain beside prefixed: a literal, 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.left << " vs " << c.right);
    EXPECT_EQ(CompareOperands(c.left, c.right), c.relation);
  }
  EXPECT_EQ(variableStore.count, count);  // conditions create nothing
  // Comparing "$soup" reads the use count without raising it.
  EXPECT_EQ(variableStore.useCount[FindVariable("soup")], 2);
}

TEST_F(Conditions, CompareNumbersCountsUnorderedAsEqual) {
  EXPECT_EQ(CompareNumbers(1, 2), Relation::Less);
  EXPECT_EQ(CompareNumbers(2, 1), Relation::Greater);
  EXPECT_EQ(CompareNumbers(0.5, 0.5), Relation::Equal);
  // NaN compares unordered both ways, and that is counted as Equal.
  EXPECT_EQ(CompareNumbers(NAN, 1), Relation::Equal);
  EXPECT_EQ(CompareNumbers(1, NAN), Relation::Equal);
  // An absent "%none" on the right is 0, so 4 is Greater.
  EXPECT_EQ(CompareWithRight(4, "%none"), Relation::Greater);
}

TEST_F(Conditions, ConditionHoldsFollowsTheOperatorTable) {
  const Relation relations[] = {Relation::Equal, Relation::Unequal, Relation::Less,
                                Relation::Greater};
  struct Row {
    Op op;
    int holds[4];  // for equal, unequal, less, greater
  } rows[] = {
      {Op::Equal, {1, 0, 0, 0}},          {Op::NotEqual, {0, 1, 1, 1}},
      {Op::LessOrEqual, {1, 0, 1, 0}},    {Op::Less, {0, 0, 1, 0}},
      {Op::GreaterOrEqual, {1, 0, 0, 1}}, {Op::Greater, {0, 0, 0, 1}},
      {Op::None, {0, 0, 0, 0}},
  };
  for (const Row& row : rows) {
    for (int r = 0; r < 4; ++r) {
      SCOPED_TRACE(testing::Message()
                   << static_cast<int>(row.op) << " / " << static_cast<int>(relations[r]));
      EXPECT_EQ(ConditionHolds(row.op, relations[r]), row.holds[r]);
    }
  }
}

TEST_F(Conditions, WorkedExamples) {
  // %initial_flag is not yet set, so it reads 0 and "==0" holds.
  EXPECT_TRUE(Holds("%initial_flag==0>"));
  AssignVariable("%initial_flag", "1");
  EXPECT_FALSE(Holds("%initial_flag==0>"));

  // soup is not yet set, so its empty text differs from "corn soup".
  EXPECT_FALSE(Holds("soup==corn soup>"));
  AssignVariable("soup", "tomato soup");
  EXPECT_FALSE(Holds("soup==corn soup>"));
  AssignVariable("soup", "corn soup");
  EXPECT_TRUE(Holds("soup==corn soup>"));

  AssignVariable("%No", "3");
  EXPECT_FALSE(Holds("3<%No>"));
  // Adding 1 takes %No from 3 to 4, so 3 < 4 now holds.
  AddToVariable("%No", 1);
  EXPECT_TRUE(Holds("3<%No>"));

  EXPECT_FALSE(Holds("$soup>=2>"));
  // Each print raises soup's use count. After two prints "$soup>=2" holds.
  PrintVariable("soup");
  PrintVariable("soup");
  EXPECT_TRUE(Holds("$soup>=2>"));

  AssignVariable("x", "anything");
  EXPECT_FALSE(Holds("x=5>"));  // compared with the empty text
  EXPECT_TRUE(Holds("x!5>"));
  EXPECT_FALSE(Holds("x==>"));
  // An absent variable is empty text, which equals the empty right operand.
  EXPECT_TRUE(Holds("nothing==>"));
  // Text comparisons only give Equal or Unequal, so "<" fails; "<=" holds through Equal.
  EXPECT_FALSE(Holds("soup<zzz>"));  // texts are never less or greater
  EXPECT_TRUE(Holds("soup<=corn soup>"));
  EXPECT_FALSE(Holds("flag"));  // no operator: fails
  AssignVariable("%x", "0.5");
  EXPECT_TRUE(Holds("%x==0.5>"));
  EXPECT_FALSE(Holds("%x==abc>"));
  // Neither side has a number, so both read as 0 and compare Equal.
  EXPECT_TRUE(Holds("%zero==abc>"));  // both 0
}

// Whether a single-byte ">" closed the condition: a trail byte of that value does not,
// nor does the end of the text, nor an operator that is missing.
TEST(ParseCondition, SaysWhetherAClosingBracketEndedIt) {
  const struct {
    const char* text;
    bool closed;
  } cases[] = {
      {"%x==1>rest", true}, {"a>=b>", true},        {"a>>", true},       {"%x==1", false},
      {"a", false},         {"a>=b", false},        {"a==\x81>", false}, {"a==\x81>>", true},
      {"", false},          {"a!=\x83\x3e", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    CharClass classes[64];
    ClassifyText(c.text, classes, 64);
    char left[kLineCapacity];
    char right[kLineCapacity];
    int32_t position = 0;
    ConditionOperator op = ConditionOperator::Equal;
    // closed starts as the opposite of the expected value, so a pass shows ParseCondition wrote
    // it.
    bool closed = !c.closed;
    // The optional last argument receives whether a single-byte ">" ended the condition. In
    // "a==\x81>" the ">" is a trail byte, so only a second ">" closes it.
    ParseCondition(c.text, classes, position, left, right, op, &closed);
    EXPECT_EQ(closed, c.closed);
  }
}

#include "cli/lint_findings.h"

#include <gtest/gtest.h>

// Findings print in line order, then in check order at one line; the first message
// at a line and check is kept; a story counts once however often it shows a finding.
TEST(LintFindings, PrintsInLineAndCheckOrderAndCountsStoriesOnce) {
  LintFindings findings;
  findings.Add(20, LintCheck::Unreachable, "nothing leads here");
  findings.Add(20, LintCheck::UnknownName, "a call names no scene");
  findings.Add(20, LintCheck::UnknownName, "a second message at the same line");
  findings.AddFromStory(5, LintCheck::RepeatedLine, 0, "a line twice");
  findings.AddFromStory(5, LintCheck::RepeatedLine, 0, "a line twice");
  findings.AddFromStory(5, LintCheck::RepeatedLine, 3, "a line twice");
  findings.AddFromStory(9, LintCheck::RepeatedChoice, 1, "a branch twice");
  EXPECT_EQ(findings.Warnings(), 2);
  EXPECT_EQ(findings.Notes(), 2);
  EXPECT_EQ(findings.Format("f.scn", 4),
            "f.scn:5: warning: a line twice (in 2 of 4 stories) [repeated-line]\n"
            "f.scn:9: note: a branch twice (in 1 of 4 stories) [repeated-choice]\n"
            "f.scn:20: warning: a call names no scene [unknown-name]\n"
            "f.scn:20: note: nothing leads here [unreachable]\n"
            "2 warnings, 2 notes\n");
}

// Size-and-shape figures of a scene table: what `vellmoras-cli --check` prints and
// what the built-in scenario's tests compare with its description.
//
// Line kinds, each scenario line being of exactly one:
//   call line        begins with "{"
//   assignment line  the whole line is one bracket that assigns or counts:
//                    [name=value], [name+=n], [name-=n], [name++], [name--]
//   "/" line         exactly "/"
//   empty line       no bytes
//   text line        any other line
// Lines are read as a run reads them, with the engine's own scanners: cut to a
// working line, classified byte by byte, brackets, conditions and calls parsed by
// the functions the run uses. A syntax character is a single-byte character: the
// bytes of a double-byte character (code page 932) never count as "[", "]", "~" or "-".
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "scenario/scene_table.h"

struct ScenarioFigures {
  int32_t scenes = 0;
  int32_t scenesWithLines = 0;  // header with a non-empty line list
  int32_t linesInAll = 0;
  int32_t mostLinesInOneScene = 0;
  int32_t longestLine = 0;                         // bytes
  int32_t longestSceneName = 0;                    // bytes
  std::map<int32_t, int32_t> blocksByRecordCount;  // records in a block -> blocks
  int32_t recordsWithLabels = 0;                   // records of all blocks with labelLines
  int32_t recordsWithConditions = 0;

  // Call lines, by their first alternative: with a condition, or else by six
  // digits (a subset of which begin with "0") or by scene name.
  int32_t callLines = 0;
  int32_t callsSixDigits = 0;
  int32_t callsSixDigitsBeginningWithZero = 0;
  int32_t callsWithCondition = 0;
  int32_t callsByName = 0;
  int32_t callsOfScene17 = 0;  // call lines whose first alternative calls scene 17

  int32_t assignmentLines = 0;
  int32_t assignments = 0;      // [name=value]
  int32_t increments = 0;       // [name++]
  int32_t otherArithmetic = 0;  // [name+=n], [name-=n], [name--]

  int32_t slashLines = 0;
  int32_t emptyLines = 0;

  int32_t textLines = 0;
  int32_t textPrintingVariables = 0;  // holds a print form [name]
  int32_t textBeginningWithSpace = 0;
  int32_t textEndingWithHyphen = 0;  // a final single-byte "-" (joined to the next line)
  int32_t textWithDoubleByte = 0;
  int32_t textUsingTilde = 0;

  // Distinct variable names, prefixes "%D", "%" and "$" stripped, from bracket
  // forms and conditions; numeric ones are those used with "%" or "%D".
  int32_t variableNames = 0;
  int32_t numericVariableNames = 0;

  // Scenes with lines by their part in the plot structure. Frame scenes are 14 to
  // 21; plot heads are the targets of scene 13's block; variants are the targets of
  // the lineless scenes that plot heads call. Of the rest, an assignment scene holds
  // only assignment lines, a section with calls holds a call line, and a section of
  // prose holds neither.
  int32_t frameScenes = 0;
  int32_t plotHeads = 0;
  int32_t variants = 0;
  int32_t assignmentScenes = 0;
  int32_t sectionsOfProse = 0;
  int32_t sectionsWithCalls = 0;
};

// Computes the figures of a table that keeps the scene table's invariants.
ScenarioFigures ComputeScenarioFigures(const SceneTable& table);

// The figures as a two-column table, one quantity per line, LF line ends.
std::string FormatScenarioFigures(const ScenarioFigures& figures);

/*
 * Runs the --lint checks over the installed scenario and adds each finding, with its source line
 * and, where known, its column, to a LintFindings. RunStaticChecks first lists every call
 * alternative and the scenes by name, then judges the graph: calls naming no scene or a shadowed
 * one, unconditional call cycles, whether kFinishedScene leads on to kEndScene, unreachable scenes
 * and duplicate names no call uses. A ScenarioReading then reads every line and branch condition
 * with the engine's readers, gathering what each sets, prints and tests. Only after both reads are
 * prints and conditions judged against everything set.
 */
#include "cli/static_checks.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "cli/line_checks.h"
#include "cli/nearest_name.h"
#include "cli/scene_graph.h"
#include "engine/conditions.h"
#include "engine/line_facts.h"
#include "engine/variables.h"
#include "scenario/scene_table.h"

namespace {

// Scenes by name, in scene order: a name borne twice has two entries.
using ScenesByName = std::map<std::string, std::vector<int32_t>>;

// Keys are the raw code page 932 names, so a call's reference, also kept without its prefix, finds
// its bearers directly; scenes are pushed in ascending order, so the first entry is the
// lowest-numbered bearer.
ScenesByName CollectNames() {
  ScenesByName names;
  for (int32_t n = 1; n <= InstalledSceneCount(); ++n) names[sceneNames[n - 1]].push_back(n);
  return names;
}

// Every scene's name with its @scene line: the pool DidYouMean draws on for a call that names no
// scene.
std::vector<KnownName> SceneNameList() {
  std::vector<KnownName> list;
  for (int32_t n = 1; n <= InstalledSceneCount(); ++n) {
    list.push_back(KnownName{sceneNames[n - 1], SceneSourceLine(n)});
  }
  return list;
}

std::string SceneWithLine(int32_t n) {
  return "scene " + std::to_string(n) + " (line " + std::to_string(SceneSourceLine(n)) + ")";
}

int32_t CallColumn(const SceneCall& c) { return LineColumn(c.text, c.offset); }

// What every line of the scenario sets, prints and tests, with where.
struct Placed {
  // Entries of set_ keep column 0; only their line is ever reported.
  int32_t line = 0;
  int32_t column = 0;
};

// Gathers, across the whole scenario, every variable set, printed and tested, and passes the
// readers' own findings straight on. CheckPrinted, CheckConditions and SetVariables see only what
// ReadLines and ReadBranches have read before them.
class ScenarioReading {
 public:
  explicit ScenarioReading(LintFindings& findings) : findings_(findings) {}

  void ReadLines() {
    for (int32_t n = 1; n <= InstalledSceneCount(); ++n) {
      for (int32_t i = 0; const LineFacts* facts = FactsOfLine(n, i); ++i) {
        const int32_t line = LineSourceLine(n, i);
        // Lines of kEndScene are still read below, so their own findings and variable uses count
        // like any other line's.
        if (n == kEndScene) {
          findings_.Add(line, LintCheck::UntoldLine,
                        "a story ends when it reaches scene 7, so this line is never told (only "
                        "a story that starts at scene 7 tells it); move it to another scene");
        }
        LineReading reading;
        // Only the text reader takes the length; both readers report byte offsets, which the
        // lambda turns into columns.
        if (facts->isCall) {
          ReadCallLine(facts->text, facts->classes, reading);
        } else {
          ReadTextLine(facts->text, facts->length, facts->classes, reading);
        }
        Take(reading, line, [&](int32_t offset) { return LineColumn(facts->text, offset); });
      }
    }
  }

  void ReadBranches() {
    const int32_t last = InstalledSceneCount();
    for (int32_t n = 1; n <= last; ++n) {
      const SceneRecord* block = SceneHeader(n);
      for (int32_t k = 0; k < BlockRecordCount(block); ++k) {
        const SceneRecord& r = block[k];
        const int32_t line = BranchSourceLine(n, k);
        // Only when the last scene lies after kEndScene; a table whose last scene is kEndScene or
        // earlier gets no such finding.
        if (r.target == last && last > kEndScene) {
          findings_.Add(line, LintCheck::LastSceneTarget,
                        "the last scene, " + QuotedSceneName(last) +
                            ", as a branch target: the statistics keep no count for the last "
                            "scene, so it always looks unseen and is chosen again and again; "
                            "add a scene after it, or branch to another");
        }
        // Only a record's first condition is read.
        if (r.condition == nullptr || r.condition[0] == nullptr) continue;
        const char* condition = r.condition[0];
        LineReading reading;
        ReadBranchCondition(condition, reading);
        // A negative offset marks the condition as a whole, reported one column left of its first
        // character, at the "<": for target 12 the condition starts at column 13, so the finding
        // goes to column 12.
        Take(reading, line, [&](int32_t offset) {
          return offset < 0 ? ConditionColumn(r.target, condition, 0) - 1
                            : ConditionColumn(r.target, condition, offset);
        });
      }
    }
  }

  // unassigned-variable: printed, and set by no line of the file.
  void CheckPrinted() {
    // Suggestions come only from names of the printed use's own kind.
    std::vector<KnownName> texts, numbers;
    for (const auto& [key, where] : set_) {
      (key.first == VariableKind::kNumber ? numbers : texts)
          .push_back(KnownName{key.second, where.line});
    }
    for (const auto& [use, where] : printed_) {
      // A print counts as set only by a set of the same kind and name; each unset use is reported
      // at its own column, so a name printed unset twice gives two findings.
      if (set_.count({use.kind, use.name}) != 0) continue;
      const bool number = use.kind == VariableKind::kNumber;
      findings_.Add(where.line, where.column, LintCheck::UnassignedVariable,
                    "nothing in the file sets " + std::string(number ? "the number " : "") +
                        QuotedText((number ? "%" : "") + use.name) + ", so it always prints " +
                        (number ? "0" : "its own name") +
                        DidYouMean(use.name, number ? numbers : texts));
    }
  }

  // never-holds: a condition whose variables nothing sets, false for their empty values.
  void CheckConditions() {
    // Resetting first makes CompareOperands below see every variable as if no line had run.
    ResetVariableStore();  // every variable reads as unset: 0, or the empty text
    for (const auto& [c, where] : conditions_) {
      // True when no operand begins with "%" or "$"; OperandVariable uses it, per side, to decide
      // whether that operand is a variable at all.
      const bool bothPlain = !c.left.starts_with("%") && !c.left.starts_with("$") &&
                             !c.right.starts_with("%") && !c.right.starts_with("$");
      bool anySet = false;
      std::string unset;
      for (const bool left : {true, false}) {
        VariableUse v;
        if (!OperandVariable(left ? c.left : c.right, bothPlain, left, v)) continue;
        const VariableKind setKind =
            v.kind == VariableKind::kNumber ? VariableKind::kNumber : VariableKind::kText;
        if (set_.count({setKind, v.name}) != 0) anySet = true;
        // The message names the first variable operand, the left one when both are.
        if (unset.empty()) unset = left ? c.left : c.right;
      }
      // A set variable makes the outcome depend on the run, so the condition is skipped; otherwise
      // it is evaluated with everything unset and reported only if false then. A false condition
      // with no variable operand is reported too, without the reason clause.
      if (anySet) continue;
      if (ConditionHolds(c.op, CompareOperands(c.left.c_str(), c.right.c_str())) != 0) continue;
      const std::string shown = "<" + c.left + OperatorText(c.op) + c.right + ">";
      findings_.Add(where.line, where.column, LintCheck::NeverHolds,
                    "the condition " + QuotedText(shown) + " never holds" +
                        (unset.empty() ? ""
                                       : ": nothing in the file sets " + QuotedText(unset) +
                                             ", so it stays " +
                                             (unset[0] == '%' || unset[0] == '$' ? "0" : "empty")));
    }
  }

  // Every name set, once, by the line that set it first.
  std::vector<KnownName> SetVariables() const {
    // A name set both as a number and as a text appears once, at the smaller of its two lines.
    std::map<std::string, int32_t> first;
    for (const auto& [key, where] : set_) {
      auto [it, added] = first.try_emplace(key.second, where.line);
      if (!added) it->second = std::min(it->second, where.line);
    }
    std::vector<KnownName> names;
    for (const auto& [name, line] : first) names.push_back(KnownName{name, line});
    return names;
  }

 private:
  // Lines are read in scene and line order, then branches, so try_emplace keeps the first set of
  // each kind and name in that order; prints and conditions keep every use with its column.
  void Take(const LineReading& reading, int32_t line,
            const std::function<int32_t(int32_t)>& column) {
    for (const LineFinding& f : reading.findings) {
      findings_.Add(line, column(f.offset), f.check, f.message);
    }
    for (const VariableUse& v : reading.set) set_.try_emplace({v.kind, v.name}, Placed{line, 0});
    for (const VariableUse& v : reading.printed) {
      printed_.push_back({v, Placed{line, column(v.offset)}});
    }
    for (const ConditionUse& c : reading.conditions) {
      conditions_.push_back({c, Placed{line, column(c.offset)}});
    }
  }

  LintFindings& findings_;
  std::map<std::pair<VariableKind, std::string>, Placed> set_;  // first line that sets it
  std::vector<std::pair<VariableUse, Placed>> printed_;
  std::vector<std::pair<ConditionUse, Placed>> conditions_;
};

// unknown-name and shadowed-name, at the call's reference. A call of the last scene
// is no finding: its visits are not stored, but a call chooses nothing by them.
void CheckCall(const SceneCall& c, const ScenesByName& names,
               const std::vector<KnownName>& sceneNameList, LintFindings& findings) {
  const int32_t line = LineSourceLine(c.scene, c.lineIndex);
  const int32_t column = CallColumn(c);
  const std::string quoted = QuotedText(c.reference);
  // A reference naming no scene ends the check: by name it gets a suggestion from the scene names,
  // by six digits the scene count instead.
  if (c.target == 0) {
    findings.Add(
        line, column, LintCheck::UnknownName,
        "call of " + quoted + " names no scene" +
            (c.byName ? DidYouMean(c.reference, sceneNameList)
                      : "; the scenario has " + std::to_string(InstalledSceneCount()) + " scenes"));
    return;
  }
  const auto bearers = names.find(c.reference);
  // With two or more bearers the message names the scene reached and the second bearer in scene
  // order.
  if (c.byName && bearers != names.end() && bearers->second.size() > 1) {
    findings.Add(line, column, LintCheck::ShadowedName,
                 "call of " + quoted + " always reaches " + SceneWithLine(c.target) + "; " +
                     SceneWithLine(bearers->second[1]) + " of the same name never by it");
  }
}

// endless-call: calls that always apply (the first alternative, without a
// condition) and that lead back to a scene that made one: a scene calling itself,
// or a cycle through two or more scenes. Each call of the cycle is reported.
void CheckEndlessCalls(const std::vector<SceneCall>& calls, LintFindings& findings) {
  const int32_t count = InstalledSceneCount();
  std::vector<std::vector<const SceneCall*>> edges(static_cast<size_t>(count) + 1);
  // Only calls that always apply make edges: the first alternative, unconditional, plain kCall,
  // aimed inside the table and not at kEndScene. Pointers into calls stay valid, as the vector is
  // not changed here.
  for (const SceneCall& c : calls) {
    if (c.alternative == 0 && !c.conditional && c.modifier == kCall && c.target > 0 &&
        c.target != kEndScene && c.target <= count) {
      edges[c.scene].push_back(&c);
    }
  }
  // Strongly connected scenes (Tarjan's algorithm, iterative).
  std::vector<int32_t> index(static_cast<size_t>(count) + 1, -1), low(index), component(index);
  std::vector<bool> onStack(static_cast<size_t>(count) + 1, false);
  std::vector<int32_t> stack;
  int32_t next = 0, components = 0;
  for (int32_t root = 1; root <= count; ++root) {
    if (index[root] >= 0) continue;
    // Each work entry is a scene and its next edge to try, standing in for a recursive call.
    std::vector<std::pair<int32_t, size_t>> work{{root, 0}};
    index[root] = low[root] = next++;
    stack.push_back(root);
    onStack[root] = true;
    while (!work.empty()) {
      // v and e are bound afresh on each pass: e is advanced before push_back, which may move the
      // entries, and the loop then continues without touching them again.
      auto& [v, e] = work.back();
      if (e < edges[v].size()) {
        const int32_t w = edges[v][e++]->target;
        if (index[w] < 0) {
          index[w] = low[w] = next++;
          stack.push_back(w);
          onStack[w] = true;
          work.push_back({w, 0});
        } else if (onStack[w]) {
          low[v] = std::min(low[v], index[w]);
        }
        continue;
      }
      // A scene whose low equals its index heads a component: it and every scene above it on the
      // stack are popped into it, components numbered as they finish.
      if (low[v] == index[v]) {
        int32_t w;
        do {
          w = stack.back();
          stack.pop_back();
          onStack[w] = false;
          component[w] = components;
        } while (w != v);
        ++components;
      }
      const int32_t done = v;
      work.pop_back();
      // The finished scene's low passes to the scene that reached it, as a recursive return would.
      if (!work.empty()) low[work.back().first] = std::min(low[work.back().first], low[done]);
    }
  }
  // Each component's scenes, in scene order, as quoted names with @scene lines; a scene on no
  // cycle forms a component of its own.
  std::vector<std::string> cycles(static_cast<size_t>(components));
  for (int32_t m = 1; m <= count; ++m) {
    std::string& cycle = cycles[component[m]];
    cycle += (cycle.empty() ? "" : ", ") + QuotedSceneName(m) + " (line " +
             std::to_string(SceneSourceLine(m)) + ")";
  }
  for (int32_t n = 1; n <= count; ++n) {
    for (const SceneCall* c : edges[n]) {
      // An edge inside one component lies on a cycle, since its target leads back to its source.
      // Scenes 4 and 5 calling each other unconditionally form one component, and both calls get
      // the same message listing both.
      if (component[c->target] != component[n]) continue;
      const int32_t line = LineSourceLine(n, c->lineIndex);
      if (c->target == n) {
        findings.Add(line, CallColumn(*c), LintCheck::EndlessCall,
                     "scene " + QuotedSceneName(n) +
                         " calls itself without a condition: only the step limit ends the story");
        continue;
      }
      findings.Add(line, CallColumn(*c), LintCheck::EndlessCall,
                   "the scenes " + cycles[component[n]] +
                       " call each other without a condition, so a story that enters one "
                       "never returns: only the step limit ends it; give one of the calls a "
                       "condition");
    }
  }
}

// no-end: scene 6 and the scenes its branches lead to reach scene 7 by no branch
// and no call.
void CheckSceneSix(const std::vector<SceneCall>& calls, LintFindings& findings) {
  const int32_t count = InstalledSceneCount();
  // A table without kEndScene has nothing to reach, so there is no finding.
  if (count < kEndScene) return;
  std::vector<bool> callsEnd(static_cast<size_t>(count) + 1, false);
  for (const SceneCall& c : calls) {
    // Any alternative counts here, conditional or not.
    if (c.target == kEndScene && c.modifier == kCall) callsEnd[c.scene] = true;
  }
  std::vector<bool> seen(static_cast<size_t>(count) + 1, false);
  std::vector<int32_t> open{kFinishedScene};
  seen[kFinishedScene] = true;
  // The walk from kFinishedScene follows branches only; calls count just at scenes it visits, and
  // the first call or branch to kEndScene ends the check without a finding.
  while (!open.empty()) {
    const int32_t n = open.back();
    open.pop_back();
    if (callsEnd[n]) return;
    for (const int32_t t : BranchTargets(n)) {
      if (t == kEndScene) return;
      if (t >= 1 && t <= count && !seen[t]) seen[t] = true, open.push_back(t);
    }
  }
  findings.Add(SceneSourceLine(kFinishedScene), LintCheck::NoEnd,
               "scene 6, where a story goes when nothing is left to return to, leads to no "
               "scene 7, so a story that gets there runs on to the step limit; add "
               "\"@branch 7\" to scene 6");
}

// unreachable, at the scene's @scene line.
void CheckReachable(const std::vector<SceneCall>& calls, LintFindings& findings) {
  const std::vector<bool> reached = ReachableScenes(calls);
  for (int32_t n = 1; n <= InstalledSceneCount(); ++n) {
    // The three fixed scenes are never reported, even when nothing leads to them.
    if (reached[n - 1] || n == kStartScene || n == kFinishedScene || n == kEndScene) continue;
    findings.Add(SceneSourceLine(n), LintCheck::Unreachable,
                 "scene " + std::to_string(n) + " " + QuotedSceneName(n) +
                     " is reached from scene 1 by no call or branch");
  }
}

// duplicate-name, at each later bearer's @scene line, for names no call uses.
void CheckDuplicateNames(const std::vector<SceneCall>& calls, const ScenesByName& names,
                         LintFindings& findings) {
  std::set<std::string> calledNames;
  for (const SceneCall& c : calls) {
    if (c.byName) calledNames.insert(c.reference);
  }
  for (const auto& [name, scenes] : names) {
    if (scenes.size() < 2) continue;
    // A name some call uses is left to CheckCall's shadowed-name finding; the first bearer is
    // never reported.
    if (calledNames.count(name) != 0) continue;
    for (size_t i = 1; i < scenes.size(); ++i) {
      findings.Add(SceneSourceLine(scenes[i]), LintCheck::DuplicateName,
                   "scene " + std::to_string(scenes[i]) + " bears the name " + QuotedText(name) +
                       " of " + SceneWithLine(scenes[0]) + "; no call uses the name");
    }
  }
}

}  // namespace

void RunStaticChecks(LintFindings& findings, std::vector<KnownName>* setVariables) {
  const std::vector<SceneCall> calls = ListSceneCalls();
  const ScenesByName names = CollectNames();
  const std::vector<KnownName> sceneNameList = SceneNameList();
  for (const SceneCall& c : calls) CheckCall(c, names, sceneNameList, findings);
  CheckEndlessCalls(calls, findings);
  CheckSceneSix(calls, findings);
  CheckReachable(calls, findings);
  CheckDuplicateNames(calls, names, findings);
  // The two reads must come before the two checks, which judge against every set gathered.
  ScenarioReading reading(findings);
  reading.ReadLines();
  reading.ReadBranches();
  reading.CheckPrinted();
  reading.CheckConditions();
  // A null setVariables skips building the list.
  if (setVariables != nullptr) *setVariables = reading.SetVariables();
}

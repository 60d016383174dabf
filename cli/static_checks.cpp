#include "cli/static_checks.h"

#include <map>
#include <string>
#include <vector>

#include "cli/scene_graph.h"
#include "scenario/scene_table.h"
#include "text/cp932.h"

namespace {

// Scenes by name, in scene order: a name borne twice has two entries.
using ScenesByName = std::map<std::string, std::vector<int32_t>>;

ScenesByName CollectNames() {
  ScenesByName names;
  for (int32_t n = 1; n <= InstalledSceneCount(); ++n) names[sceneNames[n - 1]].push_back(n);
  return names;
}

// A code page 932 text in double quotes, in UTF-8.
std::string Quoted(const std::string& cp932) {
  std::string text = "\"";
  Cp932ToUtf8ForDisplay(cp932, text);
  return text + "\"";
}

std::string SceneWithLine(int32_t n) {
  return "scene " + std::to_string(n) + " (line " + std::to_string(SceneSourceLine(n)) + ")";
}

// unknown-name, shadowed-name and endless-call, at the call's line.
void CheckCall(const SceneCall& c, const ScenesByName& names, LintFindings& findings) {
  const int32_t line = LineSourceLine(c.scene, c.lineIndex);
  const std::string quoted = Quoted(c.reference);
  if (c.target == 0) {
    findings.Add(
        line, LintCheck::UnknownName,
        "call of " + quoted + " names no scene" +
            (c.byName ? ""
                      : "; the scenario has " + std::to_string(InstalledSceneCount()) + " scenes"));
    return;
  }
  const auto bearers = names.find(c.reference);
  if (c.byName && bearers != names.end() && bearers->second.size() > 1) {
    findings.Add(line, LintCheck::ShadowedName,
                 "call of " + quoted + " always reaches " + SceneWithLine(c.target) + "; " +
                     SceneWithLine(bearers->second[1]) + " of the same name never by it");
  }
  if (c.target == c.scene && c.alternative == 0 && !c.conditional && c.modifier == kCall) {
    findings.Add(line, LintCheck::EndlessCall,
                 "scene \"" + SceneNameUtf8(c.scene) +
                     "\" calls itself without a condition: only the step limit ends the story");
  }
}

// unreachable, at the scene's @scene line.
void CheckReachable(const std::vector<SceneCall>& calls, LintFindings& findings) {
  const std::vector<bool> reached = ReachableScenes(calls);
  for (int32_t n = 1; n <= InstalledSceneCount(); ++n) {
    if (reached[n - 1] || n == kStartScene || n == kFinishedScene || n == kEndScene) continue;
    findings.Add(SceneSourceLine(n), LintCheck::Unreachable,
                 "scene " + std::to_string(n) + " \"" + SceneNameUtf8(n) +
                     "\" is reached from scene 1 by no call or branch");
  }
}

// duplicate-name, at each later bearer's @scene line, for names no call uses.
void CheckDuplicateNames(const std::vector<SceneCall>& calls, const ScenesByName& names,
                         LintFindings& findings) {
  for (const auto& [name, scenes] : names) {
    if (scenes.size() < 2) continue;
    bool called = false;
    for (const SceneCall& c : calls) called = called || (c.byName && c.reference == name);
    if (called) continue;
    for (size_t i = 1; i < scenes.size(); ++i) {
      findings.Add(SceneSourceLine(scenes[i]), LintCheck::DuplicateName,
                   "scene " + std::to_string(scenes[i]) + " bears the name " + Quoted(name) +
                       " of " + SceneWithLine(scenes[0]) + "; no call uses the name");
    }
  }
}

}  // namespace

void RunStaticChecks(LintFindings& findings) {
  const std::vector<SceneCall> calls = ListSceneCalls();
  const ScenesByName names = CollectNames();
  for (const SceneCall& c : calls) CheckCall(c, names, findings);
  CheckReachable(calls, findings);
  CheckDuplicateNames(calls, names, findings);
}

// Builds small scene tables in code for tests and benchmarks.
//
// Scenes are numbered in the order they are added, from 1. Each scene's block is
// its header (lines, first target) followed by one branch record per further
// target and a terminator record. The builder owns every list it hands out, so it
// must outlive the installed table; Install() installs it for later runs.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "scenario/scene_table.h"

struct Branch {
  int32_t target;
  const char* condition = nullptr;  // written without its opening "<"
};

class SceneTableBuilder {
 public:
  // Adds the next scene and returns its number.
  int32_t Add(std::string name, std::vector<std::string> lines = {},
              std::vector<Branch> branches = {}) {
    Scene& scene = scenes_.emplace_back();
    scene.name = std::move(name);
    scene.lineTexts = std::move(lines);
    for (const std::string& line : scene.lineTexts) scene.lines.push_back(line.c_str());
    scene.lines.push_back(nullptr);
    for (const Branch& b : branches) {
      scene.conditions.push_back({b.condition, nullptr});
    }
    const size_t records = branches.empty() ? 1 : branches.size();
    scene.records.assign(records + 1, SceneRecord{});  // + terminator
    for (size_t i = 0; i < branches.size(); ++i) {
      scene.records[i].target = branches[i].target;
      if (branches[i].condition != nullptr) scene.records[i].condition = scene.conditions[i].data();
    }
    if (!scene.lineTexts.empty()) scene.records[0].textLines = scene.lines.data();
    return static_cast<int32_t>(scenes_.size());
  }

  // Adds unnamed scenes without lines or branches up to scene number n.
  void FillTo(int32_t n) {
    while (static_cast<int32_t>(scenes_.size()) < n)
      Add(std::string("filler") + std::to_string(scenes_.size() + 1));
  }

  SceneRecord* Header(int32_t n) { return scenes_[n - 1].records.data(); }

  void Install() {
    headers_.clear();
    names_.clear();
    for (Scene& scene : scenes_) {
      headers_.push_back(scene.records.data());
      names_.push_back(scene.name.c_str());
    }
    headers_.push_back(nullptr);
    names_.push_back(nullptr);
    InstallSceneTable(SceneTable{headers_.data(), names_.data()});
  }

 private:
  struct Scene {
    std::string name;
    std::vector<std::string> lineTexts;
    std::vector<const char*> lines;
    std::vector<std::vector<const char*>> conditions;
    std::vector<SceneRecord> records;
  };
  std::deque<Scene> scenes_;  // a deque keeps every scene where it was built
  std::vector<SceneRecord*> headers_;
  std::vector<const char*> names_;
};

// A scenario of the built-in one's shape, built in code: scene 1 leads to the top
// scene 14, which calls the plot choice 13 and the closing scene 16; each of the
// eight plots numbers its sections through scene 17, picks details through choice
// scenes of four least-visited options, and uses string and numeric variables,
// conditions, alternatives, paragraph marks and joined lines.
#pragma once

#include <string>

#include "samples/scene_table_builder.h"

// Builds the table in scene order: fixed scenes and fillers up to 21, plots from 22, choices from
// 30 and options from 36. Plot lines name scenes through six-digit references, and each plot's
// sections rotate through the choices. Install runs last, so the builder passed in must outlive
// every run on the table.
constexpr int32_t kStoryPlots = 8;
constexpr int32_t kStorySections = 5;
constexpr int32_t kStoryChoices = 6;
constexpr int32_t kStoryOptions = 4;

// Pads the number to six digits in braces: 17 gives {000017}.
inline std::string SceneReference(int32_t scene) {
  const std::string digits = std::to_string(scene);
  std::string reference = "{";
  reference.append(6 - digits.size(), '0');
  reference += digits;
  reference += '}';
  return reference;
}

inline std::vector<std::string> PlotLines(int32_t plot, int32_t firstChoice) {
  std::vector<std::string> lines = {
      std::string("-Story ") + std::to_string(plot + 1) + ": (the|a) (long|short) (walk|journey)",
      "[hero=Anna|Ben|Clara|Dmitri]",
      "[soup=corn soup|tomato soup]",
  };
  for (int32_t section = 0; section < kStorySections; ++section) {
    lines.push_back(SceneReference(17));
    lines.push_back("#");
    // Section s of plot p calls choice (p + s) mod 6: plot index 1, section index 4 calls
    // firstChoice + 5.
    lines.push_back(SceneReference(firstChoice + (plot + section) % kStoryChoices));
    lines.push_back("[hero] walked (slowly|quickly|at once) to [place], -");
    lines.push_back("where the [soup] was (hot|cold|waiting).");
    lines.push_back("<soup==corn soup>It smelled of corn.;And [hero] sat down.");
    lines.push_back("It was (part [%No]|the last hour) of the (day|night|week)~-");
    lines.push_back("and{ a hidden note } <%No>=3>late;, (then|so) [hero] (left|stayed).");
  }
  return lines;
}

inline void BuildStoryScenario(SceneTableBuilder& table) {
  constexpr int32_t kFirstPlot = 22;
  constexpr int32_t kFirstChoice = kFirstPlot + kStoryPlots;
  constexpr int32_t kFirstOption = kFirstChoice + kStoryChoices;
  // Scene numbers follow the order of Add and FillTo, so the fillers put finished at 6, end at 7,
  // and plots at 13 where the references expect them.
  table.Add("start", {}, {{14}});
  table.FillTo(5);
  table.Add("finished", {}, {{7}});
  table.Add("end");
  table.FillTo(12);
  std::vector<Branch> plots;
  for (int32_t i = 0; i < kStoryPlots; ++i) plots.push_back({kFirstPlot + i});
  table.Add("plots", {}, plots);                                          // 13
  table.Add("top", {SceneReference(13), SceneReference(16)});             // 14
  table.Add("number reset", {"[%No=0]"});                                 // 15
  table.Add("closing", {"/", "/", "-Written by the Vellmoras engine."});  // 16
  // Under %initial_flag==0 it calls scene 15, which zeroes %No, and scene 21, which sets the flag
  // to 1.
  table.Add("numbering", {"{<%initial_flag==0>000015}", "{<%initial_flag==0>000021}", "[%No++]",
                          "/", "~~[%No].", "/"});  // 17
  table.FillTo(20);
  table.Add("numbering flag", {"[%initial_flag=1]"});  // 21
  for (int32_t i = 0; i < kStoryPlots; ++i) {
    table.Add(std::string("plot ") + std::to_string(i + 1), PlotLines(i, kFirstChoice));
  }
  for (int32_t c = 0; c < kStoryChoices; ++c) {
    std::vector<Branch> options;
    // Choice c offers options kFirstOption + 4c to + 4c + 3: choice index 2 offers 44 to 47.
    for (int32_t o = 0; o < kStoryOptions; ++o)
      options.push_back({kFirstOption + c * kStoryOptions + o});
    table.Add(std::string("choice ") + std::to_string(c + 1), {}, options);
  }
  for (int32_t c = 0; c < kStoryChoices; ++c) {
    for (int32_t o = 0; o < kStoryOptions; ++o) {
      // n counts 1 to 24 over all options, so each place text ends in its own number.
      const std::string n = std::to_string(c * kStoryOptions + o + 1);
      table.Add(std::string("option ") + n,
                {std::string("[place=the (old|new) (market|harbour|mill) ") + n + "]"});
    }
  }
  table.Install();
}

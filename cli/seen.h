// vellmoras-cli --seen: what a reader has had, from the visit statistics file.
#pragma once

#include <string>

// Reads the statistics file at path for the installed scenario (it never writes
// it) and returns the table: for each branch point that scene 1 reaches, in scene
// order, its name and the scenes it branches to with their visits, never-seen
// ones marked; then the stories told (scene 1's visits) and how many of the scenes
// that scene 1 reaches have been seen. A missing or bad file shows an empty history
// and says so.
std::string HistoryReport(const std::string& path);

// The generation run: walks the installed scenario from a start scene into the story.
#pragma once

// Generates one story into storyBuffer, starting at the scene named startName, or
// scene 1 when the name is empty or names no scene.
void GenerateStory(const char* startName);

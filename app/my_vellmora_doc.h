// The document: its only data is the start name (its text is the view's). Every new
// document is a new story from scene 1; a loaded or saved text names, in its first
// line, the scene the next stories start at.
#pragma once

#include <cstdint>
#include <string>

#include "framework/document.h"

// Bytes of the buffer the view's text is read into for the first line, terminator
// included: at most 255 bytes of a name reach the lookup.
constexpr int32_t kFirstLineBufferSize = 256;

class CMyVellmoraDoc : public CDocument {
 public:
  static const CRuntimeClass kRuntimeClass;

  bool OnNewDocument() override;
  // Transfers the view's text with the archive, then (loading and storing alike)
  // makes a new story from the text's first line. A stored text is committed to
  // its file first; if that fails, nothing else happens.
  void Serialize(CArchive& archive) override;

  // The scene at which this document's stories begin (code page 932): empty (scene
  // 1) for a new document, otherwise what the first line of the text last opened or
  // saved gives (engine/start_name.h).
  const std::string& StartName() const { return startName_; }
  // A new story from the start name, shown in the view.
  void ShowNewStory();
  // How many stories this document has shown: a command that lets the user save
  // first can tell whether the save already showed the story it was to show.
  uint64_t StoriesShown() const { return storiesShown_; }

 private:
  std::string startName_;
  uint64_t storiesShown_ = 0;
};

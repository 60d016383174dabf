/*
 * Copies the name a text's first line gives into the global startName buffer, with its terminator;
 * a null text empties it.
 */
#include "app/start_name.h"

#include <cstring>

#include "engine/start_name.h"

char startName[kStartNameCapacity] = "";

void SetStartNameFromFirstLine(const char* text) {
  const std::string_view name =
      text == nullptr ? std::string_view()
                      : FirstLineStartName(std::string_view(text, strnlen(text, kStartNameLimit)));
  std::memcpy(startName, name.data(), name.size());
  startName[name.size()] = '\0';
}

#include "app/start_name.h"

char startName[kStartNameCapacity] = "";

void SetStartNameFromFirstLine(const char* text) {
  int32_t length = 0;
  while (text != nullptr && length < kStartNameCapacity - 1 && text[length] != '\0' &&
         text[length] != '\r') {
    startName[length] = text[length];
    ++length;
  }
  startName[length] = '\0';
}

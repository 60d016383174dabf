#include "engine/variables.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/alternatives.h"
#include "engine/numbers.h"
#include "engine/run_observer.h"
#include "engine/story_output.h"
#include "engine/work_budget.h"
#include "text/byte_class.h"

VariableStore variableStore;

namespace {

constexpr int32_t kBufferSize = kVariableTextSize + 1;
// A string value keeps at most this many bytes.
constexpr int32_t kValueLimit = kVariableTextSize - 1;
// "%.0f" of the largest double has 309 digits and a sign.
constexpr int32_t kNumberTextSize = 400;
// A trace line longer than a line could never reach the story whole anyway.
constexpr int32_t kTraceSize = kLineCapacity;
// Work charged to the run for a slot looked at, and for a name compared in full
// besides its length: about as much as scanning this many bytes.
constexpr int64_t kSlotWork = 4;
constexpr int64_t kCompareWork = 16;
// Characters of a number that the full-width form prints.
constexpr int32_t kFullWidthDigits = 4;

char printBuffer[kLineCapacity];
char numberText[kNumberTextSize];
char traceLine[kTraceSize];

// Code page 932 texts of the Japanese messages and trace lines.
// 「変数「」 and 「」は変数の上限８０個を越えたので定義できません。」
constexpr char kFullStoreJapaneseOpening[] = "\x95\xCF\x90\x94\x81\x75";
constexpr char kFullStoreJapaneseClosing[] =
    "\x81\x76\x82\xCD\x95\xCF\x90\x94\x82\xCC\x8F\xE3\x8C\xC0\x82\x57\x82\x4F\x8C\xC2\x82\xF0"
    "\x89\x7A\x82\xA6\x82\xBD\x82\xCC\x82\xC5\x92\xE8\x8B\x60\x82\xC5\x82\xAB\x82\xDC\x82\xB9"
    "\x82\xF1\x81\x42";
// 「変数%2d番=%s登録」
constexpr char kTraceCreated[] = "\x95\xCF\x90\x94%2d\x94\xD4=%s\x93\x6F\x98\x5E";
// 「変数[%s=%s]変更」
constexpr char kTraceAssigned[] = "\x95\xCF\x90\x94[%s=%s]\x95\xCF\x8D\x58";
// 「変数サーチ番号:%3d」
constexpr char kTraceLookUp[] = "\x95\xCF\x90\x94\x83\x54\x81\x5B\x83\x60\x94\xD4\x8D\x86:%3d";
// Trail byte of a full-width digit or lower-case letter (lead byte 0x82): the
// character's own byte plus this step.
constexpr char kFullWidthDigitStep = 0x1F;
constexpr char kFullWidthLetterStep = 0x20;
// The full-width minus sign.
constexpr char kFullWidthMinus[] = "\x81\x7C";

// Copies text into a slot buffer, at most limit bytes, always terminated. Returns
// the bytes copied.
int32_t CopyBounded(const char* text, char* buffer, int32_t limit) {
  const size_t n = strnlen(text, static_cast<size_t>(limit));
  std::memcpy(buffer, text, n);
  buffer[n] = '\0';
  return static_cast<int32_t>(n);
}

void WriteFullStoreMessage(const char* name) {
  if (runObserver != nullptr) runObserver->MessageWritten(EngineMessage::StoreFull);
  if (engineSettings.englishMessages) {
    AppendTextToLine("Variable \"");
    AppendTextToLine(name);
    AppendTextToLine("\" could not be defined as count of variables exceed max 80");
  } else {
    AppendTextToLine(kFullStoreJapaneseOpening);
    AppendTextToLine(name);
    AppendTextToLine(kFullStoreJapaneseClosing);
  }
  FlushLine();
}

// Formats a trace line into the bounded trace area and writes it as a story line.
template <typename... Args>
void WriteTrace(const char* format, Args... args) {
  if (!engineSettings.traceVariables) return;
  std::snprintf(traceLine, sizeof traceLine, format, args...);
  AppendTextToLine(traceLine);
  FlushLine();
}

// The names of the slots in use by their bytes: an open-addressing table of slot + 1
// (0: empty), and the counts the look-up's work is made of.
constexpr uint32_t kIndexSize = 256;  // a power of two above twice kMaxVariables
static_assert(kIndexSize >= 2 * kMaxVariables);
struct NameIndex {
  uint8_t entry[kIndexSize];
  uint32_t bucket[kMaxVariables];         // where each slot's entry is, or kIndexSize
  int32_t sameFirstByte[kMaxVariables];   // slots up to this one beginning with its byte
  int32_t firstByteSlots[UINT8_MAX + 1];  // slots in use beginning with each byte
};
NameIndex nameIndex;

size_t ByteIndex(char byte) { return static_cast<unsigned char>(byte); }

// Of the length and three bytes only: names of a scenario differ there, and the
// table holds few enough names that a shared bucket costs one comparison more.
uint32_t Hash(const char* name, int32_t length) {
  if (length == 0) return 0;
  const auto at = [name](int32_t i) { return static_cast<uint32_t>(ByteIndex(name[i])); };
  const uint32_t h =
      static_cast<uint32_t>(length) * 131u + at(0) * 31u + at(length / 2) * 7u + at(length - 1);
  return h & (kIndexSize - 1);
}

// The first slot whose name is these length bytes, or -1.
int FindInIndex(const char* name, int32_t length) {
  const VariableStore& s = variableStore;
  for (uint32_t b = Hash(name, length); nameIndex.entry[b] != 0; b = (b + 1) & (kIndexSize - 1)) {
    const int slot = nameIndex.entry[b] - 1;
    if (s.nameLength[slot] == length &&
        std::memcmp(s.name[slot], name, static_cast<size_t>(length)) == 0) {
      return slot;
    }
  }
  return -1;
}

// A name cut at kCompareLimit bytes is never found, and a name already there keeps
// its first slot; both still count among the slots of their first byte.
void AddToIndex(int slot) {
  const VariableStore& s = variableStore;
  nameIndex.sameFirstByte[slot] = ++nameIndex.firstByteSlots[ByteIndex(s.firstByte[slot])];
  nameIndex.bucket[slot] = kIndexSize;
  const int32_t length = s.nameLength[slot];
  if (length >= kCompareLimit || FindInIndex(s.name[slot], length) >= 0) return;
  uint32_t b = Hash(s.name[slot], length);
  while (nameIndex.entry[b] != 0) b = (b + 1) & (kIndexSize - 1);
  nameIndex.entry[b] = static_cast<uint8_t>(slot + 1);
  nameIndex.bucket[slot] = b;
}

// Slots are forgotten all together, so no entry is left behind another.
void ForgetInIndex(int slot) {
  nameIndex.firstByteSlots[ByteIndex(variableStore.firstByte[slot])] = 0;
  if (nameIndex.bucket[slot] < kIndexSize) nameIndex.entry[nameIndex.bucket[slot]] = 0;
}

// The slot of name, created when missing; -1 when the store is full.
int FindOrCreate(const char* name) {
  const int slot = FindVariable(name);
  return slot >= 0 ? slot : CreateVariable(name);
}

}  // namespace

int PrepareVariableStore() {
  VariableStore& s = variableStore;
  while (s.prepared < kMaxVariables) {
    char* name = static_cast<char*>(std::malloc(kBufferSize));
    char* value = name ? static_cast<char*>(std::malloc(kBufferSize)) : nullptr;
    if (value == nullptr) {
      std::free(name);
      break;
    }
    name[0] = value[0] = '\0';
    s.name[s.prepared] = name;
    s.value[s.prepared] = value;
    s.number[s.prepared] = 0;
    s.useCount[s.prepared] = 0;
    ++s.prepared;
  }
  return 0;
}

void ResetVariableStore() {
  for (int32_t i = 0; i < variableStore.count; ++i) ForgetInIndex(i);
  variableStore.count = 0;
}

// Each slot looked at is charged to the run's work, and a comparison in full more,
// with the name's length: many names alike but for their ends make every look-up
// slow. The work is that of comparing the slots in order: every slot up to the one
// found (or all), and in full every one of them whose name begins with the same
// byte. The index finds the slot at once and knows those counts.
//
// Two names are the same as CompareText finds them: the same bytes, shorter than
// kCompareLimit. Names that differ in their first byte are not compared at all.
int FindVariable(const char* name) {
  const VariableStore& s = variableStore;
  const auto length = static_cast<int32_t>(strnlen(name, kCompareLimit));
  const int found = length < kCompareLimit ? FindInIndex(name, length) : -1;
  const int32_t examined = found >= 0 ? found + 1 : s.count;
  const int32_t compared =
      found >= 0 ? nameIndex.sameFirstByte[found] : nameIndex.firstByteSlots[ByteIndex(name[0])];
  ChargeWork(kSlotWork * examined + (kCompareWork + length) * compared);
  return found;
}

// Slots without buffers are never touched: the store is full at the first of them.
int CreateVariable(const char* name) {
  VariableStore& s = variableStore;
  if (s.count >= kMaxVariables || s.count >= s.prepared) {
    WriteFullStoreMessage(name);
    return -1;
  }
  const int slot = s.count++;
  s.number[slot] = 0;
  s.value[slot][0] = '\0';
  s.valueLength[slot] = 0;
  s.valueIsPlain[slot] = true;
  s.useCount[slot] = 0;
  s.nameLength[slot] = CopyBounded(name, s.name[slot], kVariableTextSize);
  s.firstByte[slot] = name[0];
  AddToIndex(slot);
  WriteTrace(kTraceCreated, s.count, name);
  return slot;
}

// A value that begins with "%" is ignored, but the variable is still created.
int AssignVariable(const char* writtenName, const char* value) {
  const bool numeric = writtenName[0] == '%';
  const char* name = numeric ? writtenName + 1 : writtenName;
  int slot = FindVariable(name);
  if (slot < 0) {
    if (value[0] == '\0') return 0;
    slot = CreateVariable(name);
    if (slot < 0) return 0;
  }
  VariableStore& s = variableStore;
  if (numeric) {
    if (value[0] != '%') ReadDecimal(value, s.number[slot]);
    if (runObserver != nullptr) runObserver->VariableChanged(writtenName, slot);
    return 1;
  }
  if (value[0] != '%') {
    if (value[0] == '\0') s.useCount[slot] = 0;
    const int32_t length = CopyBounded(value, s.value[slot], kValueLimit);
    s.valueLength[slot] = length;
    s.valueIsPlain[slot] =
        !HoldsByteWithRole(std::string_view(s.value[slot], length), kAlternative);
  }
  WriteTrace(kTraceAssigned, writtenName, value);
  if (runObserver != nullptr) runObserver->VariableChanged(writtenName, slot);
  return 1;
}

int AddToVariable(const char* writtenName, double number) {
  if (writtenName[0] != '%') return 0;
  const int slot = FindOrCreate(writtenName + 1);
  if (slot < 0) return 0;
  variableStore.number[slot] += number;
  if (runObserver != nullptr) runObserver->VariableChanged(writtenName, slot);
  return 1;
}

// "%D" selects full-width digits here only; "$" means nothing to printing.
int PrintVariable(const char* writtenName) {
  const bool numeric = writtenName[0] == '%';
  const bool fullWidth = numeric && writtenName[1] == 'D';
  const char* name = fullWidth ? writtenName + 2 : numeric ? writtenName + 1 : writtenName;
  const int slot = FindVariable(name);
  WriteTrace(kTraceLookUp, slot);
  if (slot < 0) {
    if (runObserver != nullptr) runObserver->UnsetVariablePrinted(name);
    return AppendTextToLine(numeric ? "0" : name);
  }
  const VariableStore& s = variableStore;
  if (fullWidth) return PrintFullWidth(s.number[slot]);
  if (numeric) {
    FormatWhole(s.number[slot], numberText, kNumberTextSize);
    return AppendTextToLine(numberText);
  }
  if (s.value[slot][0] == '\0') return AppendTextToLine(name);
  const int appended = PrintValue(slot);
  ++variableStore.useCount[slot];
  return appended;
}

// Each character c of the first four becomes 0x82, c + 0x1F (the full-width digits
// for "0" to "9"); a minus sign becomes the full-width minus, and the letters of
// "inf" and "nan" (a value out of range after arithmetic) their full-width forms
// 0x82, c + 0x20, so that every byte written is code page 932.
int PrintFullWidth(double number) {
  FormatWhole(number, numberText, kNumberTextSize);
  int appended = 0;
  for (int32_t i = 0; i < kFullWidthDigits && numberText[i] != '\0'; ++i) {
    const char c = numberText[i];
    if (c == '-') {
      appended += AppendTextToLine(kFullWidthMinus);
      continue;
    }
    const bool letter = c >= 'a' && c <= 'z';
    appended += AppendToLine('\x82');
    appended +=
        AppendToLine(static_cast<char>(c + (letter ? kFullWidthLetterStep : kFullWidthDigitStep)));
  }
  return appended;
}

int PrintValue(int slot) {
  const VariableStore& s = variableStore;
  if (!s.valueIsPlain[slot]) return PrintExpandedValue(s.value[slot]);
  ChargePlainTextReduction(s.valueLength[slot]);
  return AppendBytesToLine(s.value[slot], s.valueLength[slot]);
}

int PrintExpandedValue(const char* value) {
  PickAlternative(value, printBuffer);
  ExpandGroups(printBuffer);
  return AppendTextToLine(printBuffer);
}

#include "text/cp932.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <mutex>

#include "text/utf8.h"

namespace {

// Bytes converted per call of iconv into the output area.
constexpr size_t kChunkSize = 4096;
constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";  // U+FFFD in UTF-8
// Bytes of UTF-8 one code page 932 character may give in the decoding table.
constexpr size_t kMaxCharacterBytes = 7;

// One iconv conversion descriptor, closed when it goes out of scope.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t cd() const { return cd_; }

  // Converts input, appending to out, until the end or the first sequence that
  // does not convert. Returns the offset where it stopped and sets invalid when it
  // stopped at a malformed or unconvertible sequence.
  size_t Run(std::string_view input, std::string& out, bool& invalid) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // a fresh start for every input
    char* in = const_cast<char*>(input.data());
    size_t inLeft = input.size();
    invalid = false;
    char chunk[kChunkSize];
    while (inLeft > 0) {
      char* outPtr = chunk;
      size_t outLeft = sizeof chunk;
      size_t done = iconv(cd_, &in, &inLeft, &outPtr, &outLeft);
      out.append(chunk, static_cast<size_t>(outPtr - chunk));
      if (done != static_cast<size_t>(-1)) continue;
      if (errno == E2BIG) continue;
      invalid = true;  // EILSEQ, or EINVAL: a sequence cut short by the end
      break;
    }
    return input.size() - inLeft;
  }

 private:
  iconv_t cd_;
};

// The UTF-8 form of one code page 932 character; length 0: not a character.
struct Utf8Form {
  uint8_t length = 0;
  char bytes[kMaxCharacterBytes] = {};
};

// Code page 932 to UTF-8, as iconv converts it, one character at a time: every
// single byte, and every pair whose first byte does not convert alone. The pairs
// of a first byte are converted when a text first holds that byte, so that a
// program showing only a few kinds of character never converts the rest.
class Cp932Table {
 public:
  Cp932Table() : converter_("UTF-8", "CP932") {
    for (int b = 0; b < 256; ++b) {
      const char byte[1] = {static_cast<char>(b)};
      single_[b] = FormOf(byte, 1);
    }
  }

  // The character at text[i] and its length in bytes (1 or 2), or 0 with no form
  // when the bytes there are not a character.
  size_t At(std::string_view text, size_t i, const Utf8Form*& form) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (single_[b].length != 0) {
      form = &single_[b];
      return 1;
    }
    if (i + 1 >= text.size()) return 0;
    form = &Row(b)[static_cast<unsigned char>(text[i + 1])];
    return form->length != 0 ? 2 : 0;
  }

 private:
  using Row_ = std::array<Utf8Form, 256>;

  const Row_& Row(unsigned char lead) {
    std::call_once(rowMade_[lead], [&] {
      const std::lock_guard<std::mutex> lock(converterInUse_);  // one iconv state
      rows_[lead] = std::make_unique<Row_>();
      for (int t = 0; t < 256; ++t) {
        const char pair[2] = {static_cast<char>(lead), static_cast<char>(t)};
        (*rows_[lead])[t] = FormOf(pair, 2);
      }
    });
    return *rows_[lead];
  }

  // One character through iconv, straight into a form: nothing is allocated.
  Utf8Form FormOf(const char* bytes, size_t size) {
    Utf8Form form;
    if (!converter_.ok()) return form;
    iconv(converter_.cd(), nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(bytes);
    size_t inLeft = size;
    char* out = form.bytes;
    size_t outLeft = sizeof form.bytes;
    const size_t done = iconv(converter_.cd(), &in, &inLeft, &out, &outLeft);
    if (done == static_cast<size_t>(-1) || inLeft != 0 || out == form.bytes) return Utf8Form{};
    form.length = static_cast<uint8_t>(out - form.bytes);
    return form;
  }

  Converter converter_;
  std::mutex converterInUse_;
  std::array<Utf8Form, 256> single_;
  std::array<std::once_flag, 256> rowMade_;
  std::array<std::unique_ptr<Row_>, 256> rows_;
};

Cp932Table& Table() {
  static Cp932Table table;
  return table;
}

// Converts code page 932 to UTF-8, appending to out. At a sequence that is not a
// character: with replace, U+FFFD stands for its first byte and the conversion goes
// on with the next byte; otherwise it stops there. Returns where it stopped.
size_t Decode(std::string_view cp932, std::string& out, bool replace) {
  Cp932Table& table = Table();
  size_t i = 0;
  while (i < cp932.size()) {
    const size_t plain = AsciiPrefixLength(cp932.substr(i));  // the same bytes in both
    out.append(cp932.data() + i, plain);
    i += plain;
    if (i == cp932.size()) break;
    const Utf8Form* form = nullptr;
    const size_t length = table.At(cp932, i, form);
    if (length == 0) {
      if (!replace) return i;
      out += kReplacementCharacter;
      ++i;
      continue;
    }
    out.append(form->bytes, form->length);
    i += length;
  }
  return i;
}

}  // namespace

// ASCII is the same bytes in both: iconv is opened only for text beyond it.
bool Utf8ToCp932(std::string_view utf8, std::string& out, ConversionError* error) {
  if (IsAscii(utf8)) {
    out += utf8;
    return true;
  }
  const size_t bad = FindInvalidUtf8(utf8);
  Converter converter("CP932", "UTF-8");
  bool unconvertible = true;
  size_t stop = 0;
  if (converter.ok()) stop = converter.Run(utf8.substr(0, bad), out, unconvertible);
  if (unconvertible) {
    if (error != nullptr) *error = ConversionError{stop, false};
    return false;
  }
  if (bad == std::string_view::npos) return true;
  if (error != nullptr) *error = ConversionError{bad, true};
  return false;
}

// A malformed byte goes alone; a character without a form goes whole.
void Utf8ToCp932Lossy(std::string_view utf8, std::string& out) {
  while (!utf8.empty()) {
    ConversionError error;
    if (Utf8ToCp932(utf8, out, &error)) break;
    out += '?';
    if (error.offset >= utf8.size()) break;
    const size_t length = error.invalidInput ? 1 : Utf8SequenceLength(utf8, error.offset);
    const size_t skip = error.offset + (length == 0 ? 1 : length);
    utf8.remove_prefix(skip < utf8.size() ? skip : utf8.size());
  }
}

bool Cp932ToUtf8(std::string_view cp932, std::string& out, ConversionError* error) {
  const size_t stop = Decode(cp932, out, false);
  if (stop == cp932.size()) return true;
  if (error != nullptr) *error = ConversionError{stop, true};
  return false;
}

void Cp932ToUtf8ForDisplay(std::string_view cp932, std::string& out) { Decode(cp932, out, true); }

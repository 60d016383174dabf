/*
 * Writes and reads the journals that hold the visits a save could not store under the lock.
 * WriteStatisticsJournal prints the header with the record count, then one line of scene number
 * and added visits for each scene whose visits rose. AddStatisticsJournal rewinds the descriptor,
 * reads at most kJournalByteLimit bytes, and checks the header and count. It then totals every
 * line in a scratch vector and adds those totals to visits only once the whole journal has parsed.
 */
#include "engine/statistics_journal.h"

#include <unistd.h>

#include <charconv>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "text/limits.h"

namespace {

constexpr std::string_view kHeader = "vellmoras journal 1 ";
// A journal of kMaxScenes lines is far below this; anything longer is no journal.
constexpr size_t kJournalByteLimit = 65536;

// The whole file at fd, or false when it cannot be read or is too long.
bool ReadAll(int fd, std::string& text) {
  if (::lseek(fd, 0, SEEK_SET) != 0) return false;
  // One byte beyond the limit is read so that a file longer than kJournalByteLimit is caught: got
  // then reaches 65537 and the final check fails.
  text.resize(kJournalByteLimit + 1);
  size_t got = 0;
  while (got < text.size()) {
    const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
    if (n < 0) return false;
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  text.resize(got);
  return got <= kJournalByteLimit;
}

// A decimal number from 1 to the counter's largest value, then the byte end.
bool TakeNumber(std::string_view& line, char end, int64_t& value) {
  const size_t stop = line.find(end);
  // Ten characters hold the largest int32 value, so a longer field is refused before parsing; stop
  // == 0 refuses an empty field.
  if (stop == std::string_view::npos || stop == 0 || stop > 10) return false;
  const auto [rest, error] = std::from_chars(line.data(), line.data() + stop, value);
  if (error != std::errc() || rest != line.data() + stop || line[0] == '-' || value < 1 ||
      value > std::numeric_limits<int32_t>::max()) {
    return false;
  }
  line.remove_prefix(stop + 1);
  return true;
}

}  // namespace

bool WriteStatisticsJournal(std::FILE* file, int32_t count, const int32_t* added) {
  if (std::fprintf(file, "%.*s%ld\n", static_cast<int>(kHeader.size()), kHeader.data(),
                   static_cast<long>(count)) < 0) {
    return false;
  }
  for (int32_t i = 0; i < count && i < kMaxScenes; ++i) {
    if (added[i] > 0 && std::fprintf(file, "%ld %ld\n", static_cast<long>(i + 1),
                                     static_cast<long>(added[i])) < 0) {
      return false;
    }
  }
  return true;
}

bool AddStatisticsJournal(int fd, int32_t count, int32_t* visits) {
  std::string text;
  if (!ReadAll(fd, text) || !text.starts_with(kHeader)) return false;
  std::string_view rest = std::string_view(text).substr(kHeader.size());
  int64_t records = 0;
  if (!TakeNumber(rest, '\n', records) || records != count) return false;
  // Totals are kept apart from visits, so a bad line further on leaves visits unchanged; a scene
  // listed twice adds both values.
  std::vector<int64_t> added(static_cast<size_t>(count), 0);
  while (!rest.empty()) {
    int64_t scene = 0;
    int64_t more = 0;
    // TakeNumber already ensures the scene is at least 1, and this check keeps scene - 1 inside
    // added.
    if (!TakeNumber(rest, ' ', scene) || scene > count || !TakeNumber(rest, '\n', more)) {
      return false;
    }
    added[static_cast<size_t>(scene - 1)] += more;
  }
  for (int32_t i = 0; i < count; ++i) {
    const int64_t sum = int64_t{visits[i]} + added[static_cast<size_t>(i)];
    // For example, 2147483000 visits plus 1000 added come to 2147484000, which is stored as
    // 2147483647.
    visits[i] = sum > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                          : static_cast<int32_t>(sum);
  }
  return true;
}

/*
 * Finds where the web reader's page may lie and writes a copy of it with a scenario inside.
 * WebPageCandidates lists paths in order of preference, adding each later path only when it is not
 * already listed. EmbedScenario locates the page's empty scenario element and rebuilds it, with
 * the name escaped for an attribute and the source encoded as Base64.
 */
#include "cli/web_page.h"

#include <algorithm>
#include <filesystem>

namespace {

// The page of an installation, from the folder that holds its programs' folder.
constexpr char kPageBesidePrograms[] = "share/vellmoras/web/vellmoras.html";

// The page's place for a scenario: the element, empty, as web/page.html has it.
constexpr std::string_view kOpening =
    "<script id=\"vellmoras-scenario\" type=\"application/octet-stream\" data-name=\"";
constexpr std::string_view kEmptyRest = "\"></script>";

std::string Base64(std::string_view bytes) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    // The last group may hold only one or two bytes; missing bytes count as zero.
    const size_t n = bytes.size() - i < 3 ? bytes.size() - i : 3;
    unsigned group = 0;
    for (size_t k = 0; k < 3; ++k) {
      group = group << 8 | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
    }
    for (size_t k = 0; k < 4; ++k) {
      // Digit k takes bits 18-6k of the 24-bit group; n bytes fill n+1 digits and the rest become
      // "=", so two final bytes give three digits and one "=".
      out += k <= n ? kDigits[(group >> (18 - 6 * k)) & 0x3F] : '=';
    }
  }
  return out;
}

// The text as an attribute value: nothing in it ends the attribute or the tag.
std::string AttributeText(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace

std::vector<std::string> WebPageCandidates(const std::string& program) {
  std::vector<std::string> candidates;
  const std::filesystem::path path(program);
  if (path.has_parent_path()) {
    // For "/opt/x/bin/vellmoras-cli" this gives "/opt/x/share/vellmoras/web/vellmoras.html".
    candidates.push_back(
        (path.parent_path().parent_path() / kPageBesidePrograms).lexically_normal().string());
  }
  const auto add = [&candidates](const std::string& candidate) {
    if (std::find(candidates.begin(), candidates.end(), candidate) == candidates.end()) {
      candidates.push_back(candidate);
    }
  };
  add(VELLMORAS_WEB_PAGE_INSTALLED);
#ifdef VELLMORAS_WEB_PAGE_BUILT
  add(VELLMORAS_WEB_PAGE_BUILT);
#endif
  return candidates;
}

bool EmbedScenario(std::string_view page, std::string_view name, std::string_view source,
                   std::string& out) {
  // Only the element with an empty name and no content matches, so a page that already holds a
  // scenario returns false.
  const size_t at = page.find(std::string(kOpening) + std::string(kEmptyRest));
  if (at == std::string_view::npos) return false;
  out.assign(page.substr(0, at));
  out += kOpening;
  out += AttributeText(name);
  out += "\">";
  out += Base64(source);
  out += "</script>";
  out += page.substr(at + kOpening.size() + kEmptyRest.size());
  return true;
}

#include "cli/web_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The page's empty place for a scenario, as web/page.html has it, between other text.
const std::string kOpening =
    "<script id=\"vellmoras-scenario\" type=\"application/octet-stream\" data-name=\"";
const std::string kBefore = "<!doctype html><title>x</title>\n";
const std::string kAfter = "\n<script>window.x = '\"></script>';</script>\n";
const std::string kPage = kBefore + kOpening + "\"></script>" + kAfter;

}  // namespace

// The source goes in as base64 (every byte, padding after one or two left over),
// the name as an attribute value that nothing in it can end, and the rest of the
// page is kept byte for byte.
TEST(EmbedScenario, PutsTheSourceAsBase64AndTheNameAsAnAttribute) {
  const struct {
    std::string name, source, attribute, base64;
  } cases[] = {
      {"a.scn", "", "a.scn", ""},
      {"a.scn", "f", "a.scn", "Zg=="},
      {"a.scn", "fo", "a.scn", "Zm8="},
      {"a.scn", "foo", "a.scn", "Zm9v"},
      {"a.scn", "foobar", "a.scn", "Zm9vYmFy"},
      {"a.scn", std::string("\x00\xff\xfe\x3e\x3f", 5), "a.scn", "AP/+Pj8="},
      {"a\"b<c>&d.scn", "*1 x\n", "a&quot;b&lt;c&gt;&amp;d.scn", "KjEgeAo="},
      {"caf\xC3\xA9 \"\".scn", "x", "caf\xC3\xA9 &quot;&quot;.scn", "eA=="},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name + " / " + c.base64);
    std::string out = "left over";
    ASSERT_TRUE(EmbedScenario(kPage, c.name, c.source, out));
    EXPECT_EQ(out, kBefore + kOpening + c.attribute + "\">" + c.base64 + "</script>" + kAfter);
  }
}

// A page without the empty place (another page, or one that holds a scenario
// already, as --web writes it) takes none: the author would get a page that tells
// some other scenario.
TEST(EmbedScenario, RefusesAPageWithoutTheEmptyPlace) {
  std::string filled;
  ASSERT_TRUE(EmbedScenario(kPage, "a.scn", "*1 x\n", filled));
  for (const std::string& page :
       {std::string(), kBefore + kAfter, filled, kBefore + kOpening + "b.scn\"></script>",
        kBefore + kOpening.substr(0, kOpening.size() - 1) + "></script>"}) {
    SCOPED_TRACE(page);
    std::string out = "kept";
    EXPECT_FALSE(EmbedScenario(page, "a.scn", "*1 x\n", out));
  }
}

// Only the first empty place takes the scenario: a second is the page's own text.
TEST(EmbedScenario, FillsTheFirstEmptyPlaceOnly) {
  const std::string place = kOpening + "\"></script>";
  std::string out;
  ASSERT_TRUE(EmbedScenario(place + place, "a.scn", "f", out));
  EXPECT_EQ(out, kOpening + "a.scn\">Zg==</script>" + place);
}

// An installation anywhere takes its own page first (beside its programs' folder),
// then the system's; no place is named twice.
TEST(WebPageCandidates, LooksBesideTheProgramFirst) {
  const std::vector<std::string> fixed = WebPageCandidates("");
  ASSERT_FALSE(fixed.empty());
  const std::string beside = "share/vellmoras/web/vellmoras.html";
  const struct {
    std::string program, first;
  } cases[] = {
      {"/opt/v/bin/vellmoras-cli", "/opt/v/share/vellmoras/web/vellmoras.html"},
      {"/opt/v/bin/../bin/vellmoras-cli", "/opt/v/share/vellmoras/web/vellmoras.html"},
      {"/vellmoras-cli", "/share/vellmoras/web/vellmoras.html"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    std::vector<std::string> expected = {c.first};
    expected.insert(expected.end(), fixed.begin(), fixed.end());
    EXPECT_EQ(WebPageCandidates(c.program), expected);
  }
  // A program installed where the system's page lies names that page once.
  const std::string installed = fixed.front();
  ASSERT_TRUE(installed.ends_with(beside));
  const std::string root = installed.substr(0, installed.size() - beside.size());
  EXPECT_EQ(WebPageCandidates(root + "bin/vellmoras-cli"), fixed);
}

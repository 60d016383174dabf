// vellmoras-cli --web: the web reader's page (make web) with a scenario of the
// author's inside it, so that one file tells that scenario's stories in a browser.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Where the page is looked for, in order: share/vellmoras/web/vellmoras.html beside
// the folder of program (the running program's path; "" for none), so that an
// installation found anywhere uses its own page, then the installed page, then
// (outside a package build) this source tree's build-web/vellmoras.html. A place
// is named once.
std::vector<std::string> WebPageCandidates(const std::string& program);

// The page with the scenario source (its bytes, UTF-8) named name inside it, in
// place of the page's empty scenario element. False when the page has none (it
// is no page of this version).
bool EmbedScenario(std::string_view page, std::string_view name, std::string_view source,
                   std::string& out);

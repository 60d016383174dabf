// Names of the helper files that live beside a file (its lock, its temporaries, the
// copies of what it held, its journals), made so that none of them is ever the
// file's own name or another helper's, whatever the length of the name.
#pragma once

#include <string>
#include <string_view>

// The name of a helper file of the file called name (a name without a folder):
// name followed by suffix when that fits the file-name limit; otherwise name cut
// short enough that the result is shorter than name itself, followed by suffix.
// So a derived name is never name (longer, or shorter), and two derived names with
// different suffixes differ as long as neither suffix ends with the other, which
// holds for the suffixes used here: ".lock", ".bad", ".bad.N", and markers followed
// by letters and digits only.
std::string DerivedName(std::string_view name, std::string_view suffix);

// The part of every derived name of name before a suffix of length suffixLength.
std::string DerivedStem(std::string_view name, size_t suffixLength);

// The folder part of path with its trailing slash: "a/b/" for "a/b/f", "" for "f".
std::string FolderPrefix(const std::string& path);

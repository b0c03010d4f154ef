// The program's data files (the default compass card): looked up in the
// current folder first, then in the installed data folders.
#pragma once

#include <string>
#include <vector>

namespace orvalen {

// The folders a relative name is looked for in after the current one, in
// order: $XDG_DATA_HOME/orvalen, each of $XDG_DATA_DIRS with /orvalen, then
// the install prefix's share/orvalen (the one the running program sits in,
// then the one it was built for); each once.
std::vector<std::string> DataFolders();

// `name` when it is absolute, empty or present from the current folder; else
// the first of DataFolders() that holds it; else `name` as given.
std::string FindDataFile(const std::string& name);

}  // namespace orvalen

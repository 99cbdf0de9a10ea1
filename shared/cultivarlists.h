#ifndef SHARED_CULTIVARLISTS_H
#define SHARED_CULTIVARLISTS_H

// The DSSAT cultivar files the workbench knows and their crops' names, in
// the order of the control file's database block: fixed by the program, the
// same for every scenario.

#include <string>
#include <vector>

// The 29 cultivar files and crop names, entry by entry.
const std::vector<std::string>& DefaultCultivarFiles();
const std::vector<std::string>& DefaultCropNames();

#endif

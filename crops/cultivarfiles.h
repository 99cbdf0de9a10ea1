#ifndef CROPS_CULTIVARFILES_H
#define CROPS_CULTIVARFILES_H

// The scenario's cultivar files: one per DSSAT species that has cultivars,
// rebuilt as a whole from the chosen cultivars, and the control files of
// species left without cultivars removed.

#include "crops/cultivar.h"
#include "shared/fileio.h"

#include <string>
#include <vector>

// The cultivar file of one species: title, our comment block with the
// coefficient descriptions, then one line per cultivar.
std::string FormatCultivarFile(int species, const std::vector<const CCultivar*>& cultivars);

// "" when every coefficient of every cultivar can be written; else a
// message naming the first cultivar and coefficient that cannot (its
// integer part would be cut to five characters).
std::string CheckCultivarsWritable(const std::vector<CCultivar>& cultivars);

// Rebuilds the cultivar files of `folder` from `cultivars` (in tab order;
// records of an unknown species are skipped). Every new file is written
// beside the old ones first; only when all are written are the old "*.cul",
// "*.culnew" and "Comp2Exp.Out" files replaced or deleted, and the control
// files of species without cultivars deleted. A failure keeps the old files
// and says which file could not be written.
nivor::FileResult WriteCultivarFiles(const std::string& folder, const std::vector<CCultivar>& cultivars);

// The names in `dir` matching `pattern` (case-insensitive).
std::vector<std::string> FindDssatFiles(const std::string& pattern, const std::string& dir);

#endif

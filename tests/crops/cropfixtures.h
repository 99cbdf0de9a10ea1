#ifndef TESTS_CROPS_CROPFIXTURES_H
#define TESTS_CROPS_CROPFIXTURES_H

#include "crops/customcrop.h"
#include "crops/plgenfile.h"

#include <string>
#include <vector>

// A crop whose real n is n + fraction (written exactly at every precision
// for fractions of quarters), with the given flags.
CCustomCrop SampleCrop(const std::string& idLine, float fraction = 0.25f, bool flags = false);

// The database's crop file in the source tree, and its parsed layout.
std::string DatabaseFile();
CropFile DatabaseLayout();

// Writes a scenario crop file of `crops` under the database's comment lines.
void WriteCropFile(const std::string& path, const std::vector<CCustomCrop>& crops);

// The crops of a crop file (fails the test when it does not read).
std::vector<CCustomCrop> ReadCrops(const std::string& path);

#endif

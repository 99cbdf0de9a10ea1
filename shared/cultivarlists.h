#ifndef SHARED_CULTIVARLISTS_H
#define SHARED_CULTIVARLISTS_H

// The DSSAT cultivar files the workbench knows and their crops' names, in
// the order of the control file's database block: fixed by the program, the
// same for every scenario.

#include <string>
#include <vector>

struct CropCultivarFile {
    std::string crop; // as a crop line of the crop selection names it
    std::string file;
};

// The 29 cultivar files with their crops, maize first.
const std::vector<CropCultivarFile>& DefaultCultivarFiles();

// The first entry whose crop name the crop line holds ("maize  MZ ..."), or
// null when it names none of them.
const CropCultivarFile* CultivarFileOfCropLine(const std::string& cropLine);

#endif

#ifndef SHARED_CROPSTATE_H
#define SHARED_CROPSTATE_H

// The DSSAT cultivar lists, read by the crop editors, the calibration and
// distributed-input pages and the engine-input writers. Only the GUI thread
// writes them.

#include <string>
#include <vector>

extern std::vector<std::string> g_astrFoundDssatFiles;
extern std::vector<std::string> g_astrCultivarFiles; // 29 entries after start-up
extern std::vector<std::string> g_astrCropNames;     // same order as g_astrCultivarFiles

// The 29 cultivar files and crop names, entry by entry.
const std::vector<std::string>& DefaultCultivarFiles();
const std::vector<std::string>& DefaultCropNames();

// Empties every value above.
void ResetCropState();

#endif

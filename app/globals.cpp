#include "app/globals.h"

std::string g_strExecutableDir;
std::string g_strStartupDir;
std::string g_strDatabaseDir;
std::string g_strMetDir;
std::string g_strProjectDir;
std::string g_strProjectDir2;
std::string g_strProjectName;
std::string g_strAnalysisDir;
std::string g_strScenarioDir;
std::string g_strScenarioName;
std::string g_strMainTitle;
std::string g_strLegacyImportDir;
std::string g_strEditFilePath;
std::string g_strSelectedCrops;
std::string g_strGridDateMin;
std::string g_strGridDateMax;

std::vector<std::string> g_astrBatchDirs;
std::vector<std::string> g_astrFoundFiles;
std::vector<std::string> g_astrFoundDssatFiles;
std::vector<std::string> g_astrCultivarFiles;
std::vector<std::string> g_astrCropNames;

int g_bModelRunning = 0;
unsigned char g_bScenarioOpen = 0;
unsigned char g_bScenarioFromCommandLine = 0;

const std::vector<std::string>& DefaultCultivarFiles()
{
    static const std::vector<std::string> files = {
        "mzcer040.cul", "sbgro040.cul", "whcer040.cul", "sgcer040.cul", "ptsub040.cul", "mlcer040.cul",
        "bacer040.cul", "bngro040.cul", "fbgro040.cul", "vbgro040.cul", "brgro040.cul", "cbgro040.cul",
        "chgro040.cul", "cpgro040.cul", "pngro040.cul", "prgro040.cul", "tmgro040.cul", "cogro040.cul",
        "g0gro040.cul", "mxcer040.cul", "mocer040.cul", "trcer040.cul", "cagro040.cul", "bscer040.cul",
        "sugro040.cul", "alfrm040.cul", "bmfrm040.cul", "sfcer040.cul", "aptre040.cul"};
    return files;
}

const std::vector<std::string>& DefaultCropNames()
{
    static const std::vector<std::string> names = {
        "maize",      "soybean",    "wheat",     "sorghum",    "potato",     "millet-prl",
        "barley",     "drybean",    "fababean",  "velvetbean", "brachiaria", "cabbage",
        "chickpea",   "cowpea",     "peanut",    "pepper",     "tomato",     "cotton",
        "bahia",      "millet-fox", "millet-pro", "triticale", "canola",     "sugarbeet",
        "sunflower",  "alfalfa",    "bermudagrass", "oilcrop-sun", "apple"};
    return names;
}

void ResetAppGlobals()
{
    for (std::string* s : {&g_strExecutableDir, &g_strStartupDir, &g_strDatabaseDir, &g_strMetDir,
                           &g_strProjectDir, &g_strProjectDir2, &g_strProjectName, &g_strAnalysisDir,
                           &g_strScenarioDir, &g_strScenarioName, &g_strMainTitle, &g_strLegacyImportDir,
                           &g_strEditFilePath, &g_strSelectedCrops, &g_strGridDateMin, &g_strGridDateMax})
        s->clear();
    for (auto* a : {&g_astrBatchDirs, &g_astrFoundFiles,
                    &g_astrFoundDssatFiles, &g_astrCultivarFiles, &g_astrCropNames})
        a->clear();
    g_bModelRunning = 0;
    g_bScenarioOpen = 0;
    g_bScenarioFromCommandLine = 0;
}

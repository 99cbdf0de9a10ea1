/*
 * Holds a fixed table pairing crop names with cultivar files and looks up the entry for a crop
 * line by searching that line for each name in turn.
 */
#include "shared/cultivarlists.h"

const std::vector<CropCultivarFile>& DefaultCultivarFiles()
{
    // Built on the first call and kept until the program ends, so pointers into it handed out by
    // the lookup stay valid.
    static const std::vector<CropCultivarFile> files = {
        {"maize", "mzcer040.cul"},        {"soybean", "sbgro040.cul"},     {"wheat", "whcer040.cul"},
        {"sorghum", "sgcer040.cul"},      {"potato", "ptsub040.cul"},      {"millet-prl", "mlcer040.cul"},
        {"barley", "bacer040.cul"},       {"drybean", "bngro040.cul"},     {"fababean", "fbgro040.cul"},
        {"velvetbean", "vbgro040.cul"},   {"brachiaria", "brgro040.cul"},  {"cabbage", "cbgro040.cul"},
        {"chickpea", "chgro040.cul"},     {"cowpea", "cpgro040.cul"},      {"peanut", "pngro040.cul"},
        {"pepper", "prgro040.cul"},       {"tomato", "tmgro040.cul"},      {"cotton", "cogro040.cul"},
        {"bahia", "g0gro040.cul"},        {"millet-fox", "mxcer040.cul"},  {"millet-pro", "mocer040.cul"},
        {"triticale", "trcer040.cul"},    {"canola", "cagro040.cul"},      {"sugarbeet", "bscer040.cul"},
        {"sunflower", "sugro040.cul"},    {"alfalfa", "alfrm040.cul"},     {"bermudagrass", "bmfrm040.cul"},
        {"oilcrop-sun", "sfcer040.cul"},  {"apple", "aptre040.cul"}};
    return files;
}

const CropCultivarFile* CultivarFileOfCropLine(const std::string& cropLine)
{
    // The match is case-sensitive and needs the whole crop name: a line saying only "millet" finds
    // none of the three millet entries. Table order decides when a line holds two names.
    for (const CropCultivarFile& f : DefaultCultivarFiles())
        if (cropLine.find(f.crop) != std::string::npos)
            return &f;
    return nullptr;
}

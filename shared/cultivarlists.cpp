#include "shared/cultivarlists.h"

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

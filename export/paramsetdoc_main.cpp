// paramsetdoc <scenario folder> <name>: writes the scenario's parameter-set
// document <name>.xml and its <name>.properties into the scenario folder.
#include "export/paramsetdoc.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: paramsetdoc <scenario folder> <name>\n");
        return 2;
    }
    const nivor::ParamSetResult r = nivor::WriteParamSetXml(argv[1], argv[2]);
    for (const std::string& w : r.warnings)
        std::fprintf(stderr, "warning: %s\n", w.c_str());
    if (!r.ok) {
        std::fprintf(stderr, "paramsetdoc: %s\n", r.error.c_str());
        return 1;
    }
    std::printf("%s\n%s\n", r.xmlPath.c_str(), r.propertiesPath.c_str());
    return 0;
}

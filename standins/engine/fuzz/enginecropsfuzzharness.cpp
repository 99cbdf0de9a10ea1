/*
 * Gives the same bytes to each parser in its table and returns the first broken promise as text. A
 * parser may accept or refuse the input; accepting must set a count, and refusing must give a
 * message that passes CheckFileLineMessage for the name it was given.
 */
#include "standins/engine/fuzz/enginecropsfuzzharness.h"

#include "shared/fuzz/fuzzinput.h"
#include "standins/engine/cropfiles.h"

namespace nivor::standin {

namespace {

// The control file has no count, so this fits its parser to the table's signature and sets 0 to
// pass the count check.
bool Control(const std::string& text, const std::string& name, int& n, std::string& error)
{
    n = 0;
    return ParseDssatControlFile(text, name, error);
}

} // namespace

std::string CheckEngineCropReaders(const uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    struct Reader {
        const char* name;
        bool (*parse)(const std::string&, const std::string&, int&, std::string&);
    };
    const Reader readers[] = {{"plgen.dat", ParseGenericCropFile}, {"mzcer040.cul", ParseCultivarFile},
                              {"mzdssat.qvx", Control},            {"HERMES.dat", ParseHermesFile},
                              {"qckplnt.dat", ParseQuickCropFile}, {"qckturf.dat", ParseQuickTurfFile}};
    for (const Reader& r : readers) {
        // No count is negative, so -1 surviving a success shows that the parser never set it.
        int n = -1;
        std::string error;
        if (r.parse(text, r.name, n, error)) {
            if (n < 0)
                return std::string(r.name) + ": read without a count";
            continue;
        }
        if (std::string problem = nivor::fuzz::CheckFileLineMessage(error, r.name); !problem.empty())
            return std::string(r.name) + ": " + problem;
    }
    return {};
}

} // namespace nivor::standin

#ifndef EXPORT_PARAMSETDOC_H
#define EXPORT_PARAMSETDOC_H

// A parameter-set document: every engine parameter of one scenario as an XML
// set ("qor" elements) and a flat ".properties" companion, both CR LF, named
// from the set's name N: N with blanks as "_", trailing white space removed,
// in lower case, + ".xml" / ".properties", in the scenario folder.
//
//   ParamSetResult r = WriteParamSetXml("/p/Field 7", "Dry Year 1");
//   // r.xmlPath == "/p/Field 7/dry_year_1.xml"
//
// The values come from the folder's store images, its "ipnames.dat" (the
// simulation period) and its "plgen.dat" (the crops). Nothing is written
// when any of them cannot be used: the result names what is wrong.

#include <string>
#include <vector>

namespace nivor {

struct ParamSetResult {
    bool ok = false;
    std::string error;
    std::vector<std::string> warnings;
    std::string xmlPath;
    std::string propertiesPath;
};

struct ParamSetOptions {
    // The time stamp of the document; empty: the local time now.
    std::string stamp;
};

ParamSetResult WriteParamSetXml(const std::string& directory, const std::string& name,
                                const ParamSetOptions& options = {});

// N with blanks as "_", in lower case (the set's id).
std::string ParamSetId(const std::string& name);
// The id with trailing white space removed: the files' base name.
std::string ParamSetFileBase(const std::string& name);

// Line 12 of the document from "ipnames.dat" of `directory`: the six numbers
// after its first eight lines, "%d %d %d 0 0 0 %d %d %d 0 0 0 day 1\n" with
// the years first. False with `error` ("file:line: what") when they cannot be read.
bool FormatSimulationPeriod(const std::string& directory, std::string& period, std::string& error);
// The same on the lines of a list; `path` names it in messages.
bool ParseSimulationPeriod(const std::vector<std::string>& lines, const std::string& path, std::string& period,
                           std::string& error);

} // namespace nivor

#endif

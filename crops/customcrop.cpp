/*
 * Takes a crop's id line apart into id, species and name, and builds or renumbers such a line,
 * with plain string functions that share no state and leave the leading number to ParseLeadingInt.
 */
#include "crops/customcrop.h"

#include "shared/checkednumbers.h"
#include "shared/strformat.h"

int CropId(const std::string& idLine)
{
    int id = 0;
    if (ParseLeadingInt(idLine, id) != NumberStatus::Ok)
        return 0;
    return id;
}

std::string CropSpecies(const std::string& idLine)
{
    std::size_t i = idLine.find_first_not_of(' ');
    // On an empty or all-blank line i is already npos here; searching from npos finds nothing, so
    // the result is empty.
    i = idLine.find(' ', i);
    if (i == std::string::npos)
        return {};
    i = idLine.find_first_not_of(' ', i);
    if (i == std::string::npos)
        return {};
    const std::size_t end = idLine.find(' ', i);
    return idLine.substr(i, end == std::string::npos ? std::string::npos : end - i);
}

std::string CropName(const std::string& idLine)
{
    const std::size_t open = idLine.find('(');
    if (open == std::string::npos)
        return {};
    const std::size_t close = idLine.rfind(')');
    if (close == std::string::npos || close < open)
        return idLine.substr(open + 1);
    return idLine.substr(open + 1, close - open - 1);
}

std::string MakeCropIdLine(int id, const std::string& species, const std::string& name)
{
    return nivor::StrFormat("%d  %s (%s)", id, species.c_str(), name.c_str());
}

std::string RenumberCropIdLine(const std::string& idLine, int id)
{
    // What follows the old id: an id line without it keeps only the new id.
    std::size_t used = 0;
    int old = 0;
    std::string rest;
    // used tells how much of the line the old id took: renumbering "1000  CORN (EARLY)" to 1001
    // keeps "CORN (EARLY)".
    if (ParseLeadingInt(idLine, old, &used) == NumberStatus::Ok)
        rest = nivor::Trim(idLine.substr(used));
    else
        rest = nivor::Trim(idLine);
    return rest.empty() ? std::to_string(id) : nivor::StrFormat("%d  %s", id, rest.c_str());
}

#include "shared/unreadrecords.h"

namespace nivor {

namespace {

std::string Counted(const UnreadRecords& u)
{
    return std::to_string(u.count) + " " + (u.count == 1 ? u.singular : u.plural);
}

} // namespace

std::string UnreadNotice(const UnreadRecords& u, bool readOnly)
{
    const bool whole = u.count == kWholeFileUnread;
    const bool one = whole || u.count == 1;
    std::string text = u.error.empty() ? std::string() : u.error + "\n";
    text += whole ? u.file + " could not be read" : Counted(u) + " could not be read";
    if (readOnly)
        return text + ". The editor opens read-only; " + u.file + " stays as it is.";
    if (whole)
        return text + "; saving a change asks before replacing it.";
    return text + (one ? " and is not shown" : " and are not shown") + "; saving a change asks before removing " +
           (one ? "it" : "them") + " from " + u.file + ".";
}

std::string DropUnreadQuestion(const UnreadRecords& u)
{
    if (u.count == kWholeFileUnread)
        return u.file + " could not be read and will be replaced by what is shown. Save anyway?";
    return Counted(u) + " could not be read and will be removed from " + u.file + ". Save anyway?";
}

SideFileSave DecideSideFileSave(const UnreadRecords& u, bool edited)
{
    if (!edited)
        return SideFileSave::LeaveFile;
    return u.any() ? SideFileSave::AskFirst : SideFileSave::Write;
}

int CountRecordLines(const std::vector<std::string>& lines, std::size_t from)
{
    int n = 0;
    for (std::size_t i = from; i < lines.size(); ++i)
        if (lines[i].find_first_not_of(" \t\r") != std::string::npos)
            ++n;
    return n;
}

} // namespace nivor

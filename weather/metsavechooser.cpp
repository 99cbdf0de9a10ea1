/*
 * Packs the caller's folder, filter, extension and proposed name into one save request and hands
 * it to the shared file prompter, whose answer is returned as it is.
 */
#include "weather/metsavechooser.h"

#include "platform/prompter.h"

std::string ChooseMetSavePath(QWidget* owner, const std::string& metDir, const std::string& filter,
                              const std::string& defaultExt, const std::string& proposedName)
{
    FileRequest request;
    request.save = true;
    request.title = "Save As";
    request.filter = filter;
    request.defaultExt = defaultExt;
    request.initialDir = metDir;
    request.initialName = proposedName;
    request.overwritePrompt = true;
    request.owner = owner;
    return ChooseSaveFile(request);
}

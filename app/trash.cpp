/*
 * Hands the path to Qt's trash and gives a reason for failure only when the caller passed a
 * string.
 */
#include "app/trash.h"

#include <QFile>
#include <QFileInfo>

bool MoveFolderToTrash(const std::string& path, std::string* error)
{
    const QString p = QString::fromStdString(path);
    // A link whose target is gone counts as missing here, since exists() follows links.
    if (!QFileInfo::exists(p)) {
        if (error)
            *error = "it does not exist";
        return false;
    }
    QFile file(p);
    if (!file.moveToTrash()) {
        if (error)
            *error = file.errorString().isEmpty() ? std::string("the trash refused it") : file.errorString().toStdString();
        return false;
    }
    return true;
}

#ifndef PLATFORM_QTPROMPTER_H
#define PLATFORM_QTPROMPTER_H

// The program's prompter: Qt message boxes, file dialogs and menus.

#include "platform/prompter.h"

#include <QString>

class QtPrompter : public Prompter {
public:
    int messageBox(const MessageRequest& r) override;
    std::vector<std::string> chooseFiles(const FileRequest& r) override;
    std::string chooseFolder(const FolderRequest& r) override;
    int popupMenu(const PopupRequest& r) override;
    bool openInViewer(const ViewerRequest& r) override;
    bool choosePrinter(QPrinter& printer, QWidget* owner) override;
};

// "Text (*.txt;*.dat)|*.txt;*.dat|All (*.*)|*.*||" -> Qt's ";;"-separated form.
QString QtFilterFromWindowsFilter(const std::string& filter);

#endif

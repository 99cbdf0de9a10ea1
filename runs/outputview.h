#ifndef RUNS_OUTPUTVIEW_H
#define RUNS_OUTPUTVIEW_H

// The output-file viewer: the user picks one of the scenario's output,
// input, plot, log, crop or summary files, which opens in the desktop's
// default application for it.

#include "platform/prompter.h"

#include <string>

class QWidget;

class COutputView {
public:
    // The open-file request "View NIVOR Output Files" in the scenario folder.
    static FileRequest Request(const std::string& scenarioDir, QWidget* owner);
};

// 1 when a file was chosen (and opening it was tried), 2 when cancelled.
int ViewOutputFile(const std::string& scenarioDir, QWidget* owner = nullptr);

#endif

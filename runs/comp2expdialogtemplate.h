#ifndef RUNS_COMP2EXPDIALOGTEMPLATE_H
#define RUNS_COMP2EXPDIALOGTEMPLATE_H

// The layout both graph dialogs share: caption text, category box, the
// available list and the graph list with Add and Remove between them.

#include "platform/controls.h"
#include "runs/comp2expgraphdialog.h"

DialogTemplate Comp2ExpDialogTemplate(const char* caption, const char* text, const Comp2ExpDialogIds& ids,
                                      int availableGroup, int graphGroup, unsigned categoryStyle);

#endif

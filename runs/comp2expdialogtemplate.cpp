#include "runs/comp2expdialogtemplate.h"

#include "platform/prompter.h"

DialogTemplate Comp2ExpDialogTemplate(const char* caption, const char* text, const Comp2ExpDialogIds& ids,
                                      int availableGroup, int graphGroup, unsigned categoryStyle)
{
    return DialogTemplate{
        caption,
        {
            {IDC_STATIC, Ctl::Static, text, Sty::MultiLine, Cell(0, 0, 1, 3)},
            {ids.category, Ctl::Combo, "", categoryStyle, Cell(1, 0, 1, 3)},
            {availableGroup, Ctl::GroupBox, "Available Graphs", 0, Cell(2, 0, 1, 1)},
            {ids.available, Ctl::List, "", Sty::MultiSel, Cell(3, 0, 2, 1)},
            {ids.add, Ctl::Button, "Add", 0, Cell(3, 1)},
            {ids.remove, Ctl::Button, "Remove", 0, Cell(4, 1)},
            {graphGroup, Ctl::GroupBox, "Graph List", 0, Cell(2, 2, 1, 1)},
            {ids.graphList, Ctl::List, "", Sty::MultiSel, Cell(3, 2, 2, 1)},
            {IDC_STATIC, Ctl::Static,
             "Click Add to move selected from Available to the Graph List. Click OK to graph your selection",
             Sty::MultiLine, Cell(5, 0, 1, 3)},
            {IDOK, Ctl::Button, "OK", Sty::DefPush},
            {IDCANCEL, Ctl::Button, "Cancel"},
        }};
}

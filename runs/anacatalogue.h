#ifndef RUNS_ANACATALOGUE_H
#define RUNS_ANACATALOGUE_H

// The variables a project summary offers, in display order: group headings
// and blank lines (column 0, never selectable) and the 138 outputs of the
// analysis file. A variable's name starts with a tab so that the list shows
// it indented under its heading; every analysis column 1-138 belongs to
// exactly one entry.

#include <array>

struct AnaCatalogueEntry {
    const char* name; // "\tRunoff (cm/day)", "Water Balance Outputs", ""
    int column;       // analysis-file column 1-138; 0 for headings and blank lines
};

constexpr int kAnaCatalogueSize = 158;

const std::array<AnaCatalogueEntry, kAnaCatalogueSize>& AnaCatalogue();

#endif

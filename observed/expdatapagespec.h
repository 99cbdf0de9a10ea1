#ifndef OBSERVED_EXPDATAPAGESPEC_H
#define OBSERVED_EXPDATAPAGESPEC_H

// The measurement pages of the observed-data sheet, described by tables.
//
// Every measurement page is a CExpDataPage (expdatapage.h) built from one
// ExpDataPageSpec: its dialog and tab, its grid, its kind and order-message
// title, and the sections of "expdata.dat" it owns (one for most pages;
// five for the organic carbon pools, nine for the pesticides). This is the
// seam where the measurement pages are filled in:
//
//  - identity and sections (filled for all 25 pages): they decide where
//    the page sits in the sheet and which flag tokens it answers for;
//  - maxRows, columns, notes: the grid and the dialog's text;
//  - headerLines of a section, fileWidth and emptyAsMissing of a column:
//    how the section's header and a grid row are written into the file.
//
// A page whose spec has no columns keeps its sections exactly as they
// stand in the file (read when the sheet opens, written back unchanged on
// OK), so that nothing measured is lost before the page gets its own reader
// and writer. A page class then overrides CExpDataPage::LoadData,
// HasSectionData and WriteSectionText with the behaviour its table alone
// cannot say (reset and unit choices, several sections in one grid).

#include <string>
#include <vector>

namespace observed {

// One grid column.
struct ExpDataColumnSpec {
    std::string header;        // column title
    char type = 'd';           // 'i' whole number, 'd' decimal
    int decimals = 0;          // 'd': places
    double min = 0, max = 0;   // cell limits, ends included
    int fileWidth = 0;         // right-aligned width of the cell in a data row
    bool emptyAsMissing = false; // an empty cell is written as "-99.0"
};

// One section of "expdata.dat" that the page owns.
struct ExpDataSectionSpec {
    int part = 1;              // 1 layer, 2 daily
    int flagIndex = 0;         // token position in the part's flag line
    std::string sectionTitle;  // looked for when the page never loaded
    std::vector<std::string> headerLines; // between the two rule lines
};

struct ExpDataPageSpec {
    const char* className = "";
    int dialogId = 0;
    std::string tabCaption;    // the dialog's caption, shown on the tab
    int gridId = 0;
    int kind = 0;              // 0 dated rows, 1 rows by depth
    std::string title;         // named in the order messages
    std::vector<ExpDataSectionSpec> sections;
    int maxRows = 0;
    std::vector<ExpDataColumnSpec> columns;
    std::vector<std::string> notes;
};

// The 25 measurement pages, in the sheet's tab order from tab 1 (tab 0 is
// the horizon depths page, which has no section).
const std::vector<ExpDataPageSpec>& MeasurementPageSpecs();
// The spec of a page class ("CExpData_Yield"); nullptr when unknown.
const ExpDataPageSpec* FindPageSpec(const std::string& className);

} // namespace observed

#endif

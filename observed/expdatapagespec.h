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
//  - identity and sections: where the page sits in the sheet and which
//    flag tokens it answers for;
//  - rows, maxRows, columns, notes, choices: the grid, the dialog's text
//    and radio buttons, and how a row is read and written
//    (measurementsection.h does both from these tables);
//  - headerLines of a section: what the page writes above its count line,
//    between two rule lines.

#include <string>
#include <vector>

namespace observed {

// How the rows of a page's section are read and written.
enum class ExpDataRowKind {
    Daily,   // dated rows; the count line holds the number of rows
    Layered, // rows by date and depth; the count line holds the number of dates
    // Rows by date and depth holding several sections side by side: the
    // n-th section is grid column 5 + n. Its section lists the rows with a
    // value in that column; reading merges each section back into the rows
    // of the same date and depth.
    Merged,
};

// The radio buttons of a page besides its grid.
enum class ExpDataChoice {
    None,
    Reset,             // "No (DEFAULT)" / "Yes": the count line's reset field after the count
    UnitsAndReset,     // "ug/g" / "ug/mL" (" 0"/" 1") and the reset choice
    InputTypeAndReset, // "Volumetric" / "Gravimetric" ("0"/"1") and the reset choice
};

// How an empty cell is written. The marker is "-99" for an integer field,
// "-99.0" for a decimal one, so that reading the row again never moves the
// values after it.
enum class ExpDataEmpty {
    Marker,       // the marker right-aligned in the width, then the cell gap
    MarkerAndGap, // the marker and the gap right-aligned together, nothing after
    MarkerOnly,   // the marker right-aligned, nothing after
};

// One grid column and its field in a data row.
struct ExpDataColumnSpec {
    std::string header;        // column title
    char type = 'd';           // grid cell: 'i' whole number, 'd' decimal
    int decimals = 0;          // 'd': places
    double min = 0, max = 0;   // cell limits, ends included
    int fileWidth = 0;         // right-aligned width of the cell in a data row
    ExpDataEmpty empty = ExpDataEmpty::Marker;
    char readAs = 'd';         // the field in the file: 'i' integer, 'd' decimal
    double readDefault = 0;    // value of a field the row does not hold
    // A rule the page's notes state for typed values: when `rule` is set, a
    // value other than the missing marker -99 must lie within ruleMin to
    // ruleMax, and the rule's text is the message when it does not.
    std::string rule;
    double ruleMin = 0, ruleMax = 0;
    // The Use column, last in its row: written "0" or "1", and read only
    // when the count line's reset field is 1 (else 0).
    bool use = false;
    // A field read only when the count line's reset field is 1, like the
    // Use column; otherwise the cell takes readDefault (leaf/stem: 1.0).
    bool readWithReset = false;
    // Part of a date held in three neighbouring columns: 1 the day, 2 the
    // month, 3 the year; 0 for other columns. A typed part that makes no
    // date with the other two is refused.
    int datePart = 0;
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
    ExpDataRowKind rows = ExpDataRowKind::Daily;
    int maxRows = 0;
    std::vector<ExpDataColumnSpec> columns;
    std::vector<std::string> notes;
    int headerWidth = 86;      // length of the section's rule lines
    int cellGap = 3;           // blanks after each cell of a data row
    ExpDataChoice choice = ExpDataChoice::None;
    int countGap = 0;          // blanks between the count line's fields
    bool writesDisplayText = false; // rows hold the cells as shown, not as kept
    // Radio buttons: the unit (or input type) pair, then No and Yes.
    int unitIds[2] = {0, 0};
    std::string unitTexts[2];
    std::string unitLabel;     // text before the unit pair ("Units:")
    int resetIds[2] = {0, 0};
    std::string resetGroup;    // "Set Simulated ... to Measured Values?"
};

// The 25 measurement pages, in the sheet's tab order from tab 1 (tab 0 is
// the horizon depths page, which has no section).
const std::vector<ExpDataPageSpec>& MeasurementPageSpecs();
// The spec of a page class ("CExpData_Yield"); nullptr when unknown.
const ExpDataPageSpec* FindPageSpec(const std::string& className);

} // namespace observed

#endif

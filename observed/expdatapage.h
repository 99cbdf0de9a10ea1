#ifndef OBSERVED_EXPDATAPAGE_H
#define OBSERVED_EXPDATAPAGE_H

// The base of the measurement pages of the observed-data sheet: a property
// page described by an ExpDataPageSpec (expdatapagespec.h, where the seam
// for the individual pages is told), with ExpData_CommonValues as its
// second base and the sections of "expdata.dat" it owns.
//
// A page reads its sections into its grid when it is first shown, from
// the file the sheet read (expdatafile.h: "expdata.tmp", else
// "expdata.dat", by the strict reader), has data when its grid holds values
// for a section, and writes its sections from the grid and its radio
// choices (measurementsection.h). A page that was never shown writes a
// section's lines as read under its own header lines. A page without a
// sheet reads the file itself.

#include "observed/expdatacommonvalues.h"
#include "observed/expdatafile.h"
#include "observed/expdatagrid.h"
#include "observed/expdatapagespec.h"
#include "observed/expdatasections.h"
#include "observed/expdatawriter.h"
#include "observed/measurementsection.h"
#include "platform/propertypage.h"
#include "platform/spreadsheet3.h"
#include "platform/spreadsheetcommandhandler.h"

#include <QPointer>

#include <string>


namespace observed {

// ExpDataGrid over a page's spreadsheet grid (empty while the grid does not exist).
class SpreadSheetRows : public ExpDataGrid {
public:
    void Attach(CSpreadSheet3* grid) { m_grid = grid; }
    CSpreadSheet3* Sheet() const { return m_grid; }
    int DataRowCount() const override;
    std::string Value(int col, int row) const override;
    std::string DisplayText(int col, int row) const override;

private:
    QPointer<CSpreadSheet3> m_grid;
};

class CExpDataPage : public CPropertyPage, public ExpData_CommonValues, public ExpDataSectionSource {
    Q_OBJECT
public:
    explicit CExpDataPage(const ExpDataPageSpec& spec);

    const ExpDataPageSpec& Spec() const { return m_spec; }
    // The scenario folder the page reads from (the sheet sets it).
    void SetFolder(const std::string& folder) { m_folder = folder; }
    // The file as the sheet read it; it outlives the page.
    void SetData(const ExpData* data) { m_data = data; }
    const std::string& Folder() const { return m_folder; }
    CSpreadSheet3* GetGrid() const { return m_rows.Sheet(); }
    const ExpDataGrid& Rows() const { return m_rows; }
    bool OwnsSection(int part, int flagIndex) const;
    // The radio choices as the page shows them.
    MeasurementChoices ShownChoices() const;

    bool OnInitDialog() override;
    void LoadData() override;
    bool HasSectionData(int part, int flagIndex) override;
    void WriteSectionText(std::ostream& out, int part, int flagIndex) override;

protected:
    SpreadSheetRows m_rows;
    SpreadSheetCommandHandler m_cmdHandler;

private:
    void ShowChoices(MeasurementChoices choices);
    // A typed value against its column's rule (the page's note): the rule's
    // message when it breaks it, "" otherwise.
    std::string BrokenRule(int col, int row, const std::string& text) const;
    // "No (DEFAULT)" or "Yes" clicked: the Use column of every row follows.
    void OnResetChoice(int value);
    const ExpDataSectionSpec* SectionOf(int part, int flagIndex) const;
    std::size_t SectionIndex(int part, int flagIndex) const;
    const ExpDataSection* ReadSection(int part, int flagIndex);

    const ExpDataPageSpec& m_spec;
    std::string m_folder = ".";
    const ExpData* m_data = nullptr;
    ExpData m_ownData; // read on demand when no sheet gave the file
    bool m_ownRead = false;
};

} // namespace observed

#endif

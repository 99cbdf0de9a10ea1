#ifndef OBSERVED_EXPDATAPAGE_H
#define OBSERVED_EXPDATAPAGE_H

// The base of the measurement pages of the observed-data sheet: a property
// page described by an ExpDataPageSpec (expdatapagespec.h, where the seam
// for the individual pages is told), with ExpData_CommonValues as its
// second base and the sections of "expdata.dat" it owns.
//
// As the base gives it, a page keeps its sections as they stand in the
// file: LoadData reads them (from "expdata.tmp", else "expdata.dat"), a
// flag test is true when the section was there, and WriteSectionText
// writes it back line for line. A page that was never shown answers from
// "expdata.dat" (else "expdata.tmp") in the same way.

#include "observed/expdatacommonvalues.h"
#include "observed/expdatagrid.h"
#include "observed/expdatapagespec.h"
#include "observed/expdatasections.h"
#include "observed/expdatawriter.h"
#include "platform/propertypage.h"
#include "platform/spreadsheet3.h"
#include "platform/spreadsheetcommandhandler.h"

#include <QPointer>

#include <map>
#include <string>


namespace observed {

// ExpDataGrid over a page's spreadsheet grid (empty while the grid does not exist).
class SpreadSheetRows : public ExpDataGrid {
public:
    void Attach(CSpreadSheet3* grid) { m_grid = grid; }
    CSpreadSheet3* Sheet() const { return m_grid; }
    int DataRowCount() const override;
    std::string Value(int col, int row) const override;
    std::string DisplayText(int col, int row) const;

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
    const std::string& Folder() const { return m_folder; }
    CSpreadSheet3* GetGrid() const { return m_rows.Sheet(); }
    bool OwnsSection(int part, int flagIndex) const;

    bool OnInitDialog() override;
    void LoadData() override;
    bool HasSectionData(int part, int flagIndex) override;
    void WriteSectionText(std::ostream& out, int part, int flagIndex) override;

protected:
    SpreadSheetRows m_rows;
    SpreadSheetCommandHandler m_cmdHandler;

private:
    // A page without its own grid shows the kept lines, read-only.
    void ShowKeptSections();
    const ExpDataSectionSpec* SectionOf(int part, int flagIndex) const;
    const ExpDataSectionLines* KeptSection(int part, int flagIndex);

    const ExpDataPageSpec& m_spec;
    std::string m_folder = ".";
    // Sections as read, by (part, flag index); read from "expdata.dat" on
    // demand for a page never shown.
    std::map<std::pair<int, int>, ExpDataSectionLines> m_kept;
    bool m_keptFromFile = false;
};

} // namespace observed

#endif

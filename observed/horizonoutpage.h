#ifndef OBSERVED_HORIZONOUTPAGE_H
#define OBSERVED_HORIZONOUTPAGE_H

// "Horizon.out Depths" (dialog 373), the first page of the observed-data
// sheet: the depths at which the engine reports its soil-layer variables
// (grid 2351, one column, at most 20 rows), kept in the file-top block of
// "expdata.dat", and the layer variables the file held when the sheet
// opened (list box 2009). With no file, or no block, the grid shows the
// scenario's horizon depths; an emptied grid writes them (horizondepths.h).

#include "observed/expdatacommonvalues.h"
#include "observed/expdatapage.h"
#include "platform/propertypage.h"
#include "platform/spreadsheetcommandhandler.h"

#include <string>
#include <vector>

class CListBox;
struct CMasterp;

namespace observed {

class CExpData_HorizonOut : public CPropertyPage, public ExpData_CommonValues {
    Q_OBJECT
public:
    enum : int { IDD = 373, IDC_DEPTH_GRID = 2351, IDC_LAYER_VARIABLES = 2009 };

    CExpData_HorizonOut();

    void SetFolder(const std::string& folder) { m_folder = folder; }
    // The scenario's site record: its horizons give the default depths.
    void SetSite(const CMasterp* site) { m_site = site; }
    CSpreadSheet3* GetGrid() const { return m_rows.Sheet(); }
    CListBox* LayerVariables() const;

    bool OnInitDialog() override;
    void LoadData() override;
    // The depth check (sets the error flag).
    std::string CheckDateOrder() override;
    void FillDefaultDepths();
    // The texts of the depths line: the grid's rows, else the horizon depths.
    std::vector<std::string> OutputDepths();
    void WriteDepthsBlock(std::ostream& out);

private:
    // The site record the sheet gave, else one without horizons.
    const CMasterp& Site() const;

    SpreadSheetRows m_rows;
    SpreadSheetCommandHandler m_cmdHandler;
    std::string m_folder = ".";
    const CMasterp* m_site = nullptr;
};

} // namespace observed

#endif

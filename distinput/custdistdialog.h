#ifndef DISTINPUT_CUSTDISTDIALOG_H
#define DISTINPUT_CUSTDISTDIALOG_H

// "Layer Entry Data": the value sets the user supplies for one soil property,
// typed into a grid (one column per set, one row per layer, or transposed),
// loaded from and saved to "QVCustomDistribution.dat". OK after an edit saves
// and sets the property's count of sets in the distributed-input record (a
// failed save keeps the dialog open); OK with no edit and Cancel keep both.
// Notes after a layer's value, and values beyond the grid, cannot be shown:
// the dialog says so on opening and asks before a save drops them.

#include "distinput/custdistfile.h"
#include "platform/dialog.h"
#include "platform/spreadsheet3.h"
#include "platform/spreadsheetcommandhandler.h"
#include "shared/cmasterp.h"
#include "shared/distinputsettings.h"
#include "shared/unreadrecords.h"

#include <QPointer>

#include <string>

class CDISTINPUT_Edit_CustDist : public CDialog {
    Q_OBJECT
public:
    static constexpr int kGridId = 2240;
    static constexpr int kTransposeId = 2241;
    static constexpr int kInitialColumns = 120;

    // The supplied sets of `property` in the scenario folder `scenarioDir`,
    // counted in `settings` (the range sheet's copy); `site` gives the layers.
    CDISTINPUT_Edit_CustDist(std::string scenarioDir, int property, CDistInputSettings& settings, const CMasterp& site,
                             QWidget* parent);

    bool OnInitDialog() override;
    void OnOK() override;
    void OnTranspose();
    void LoadFile();
    bool SaveFile();
    // Normal orientation: more columns than horizons, a set per column.
    bool IsNormalOrientation() const;
    // Whether a cell of the used range is empty, not a number or 0.
    bool HasMissingValue() const;
    // The used range as sets.
    custdist::Sets UsedSets() const;
    CSpreadSheet3* Grid() const { return m_grid; }

private:
    void LabelGrid(int rows, int cols, bool setsAreRows);
    int Horizons() const;

    const std::string m_scenarioDir;
    CDistInputSettings& m_settings;
    const CMasterp& m_site;
    QPointer<CSpreadSheet3> m_grid;
    SpreadSheetCommandHandler m_commands;
    int m_nProperty;
    custdist::Sets m_shown; // the sets as the grid showed them after loading
    nivor::UnreadRecords m_unread; // what the file held that the grid does not show
};

#endif

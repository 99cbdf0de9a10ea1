#ifndef INPUT_SOILPHYSICALPAGE_H
#define INPUT_SOILPHYSICALPAGE_H

// "Soil Physical Properties" (dialog 106), the fourth page of the site
// sheet: per horizon the heat model's texture group and dry heat capacity
// (shown, locked), the microporosity fraction and the macropore geometry.
// The two check boxes unlock the microporosity column and the macropore
// columns. Without known microporosity every horizon shows its default
// fraction (ticking the box sets the defaults); what the user changed reaches
// the site record on OK, untouched cells keeping the record's values. When horizons are
// inserted, deleted or replaced on the horizon page, the grid is filled
// again from the record before it is shown or written back, so its old rows
// never overwrite the changed horizons.

#include "input/shownfloats.h"
#include "input/soilphysical.h"
#include "platform/propertypage.h"

#include <QPointer>

#include <vector>

struct ScenarioRecords;

class CSpreadSheet3;

class CMyPropertyPage4 : public CPropertyPage {
    Q_OBJECT
public:
    enum : int {
        IDD = 106,
        IDC_PHYSICAL_GRID = 1013,
        IDC_KNOWN_MICROPOROSITY = 1086,
        IDC_MACROPORES = 1093,
        IDC_ADVANCED_MACROPORES = 1068,
        IDC_SPECIFIED_MICROPOROSITY = 1698,
    };
    enum Column {
        ColTextureGroup = 1, ColHeatCapacity, ColMicroporosity, ColMacroporosity, ColDeadEnd, ColPoreRadius,
        ColCrackWidth, ColCrackLength, ColCrackDepth
    };

    explicit CMyPropertyPage4(ScenarioRecords& records);

    int m_bMacropores = 0;
    int m_bKnownMicroporosity = 0;

    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnApply() override;
    void DoDataExchange(CDataExchange* pDX) override;

    CSpreadSheet3* Grid() const;
    void RefreshMicroporosityColumn();

protected:
    void focusInEvent(QFocusEvent* e) override;

private:
    void ApplyColumnStates();
    void OnMacroporesClicked();
    void OnKnownMicroporosityClicked();
    void WriteRow(int row, const PhysicalRow& v);
    void FillGrid();
    // Refills the grid when the horizons behind it changed on the horizon
    // page since it was filled.
    void FollowHorizonChanges();

    // The microporosity row h shows: the default while none is known.
    float ShownMicroporosity(int h) const;

    QPointer<CSpreadSheet3> m_grid;
    std::vector<PhysicalRow> m_shown; // the record's rows when the grid was filled
    ShownFloats m_shownFloats;        // the texts of the float cells as shown
    ScenarioRecords& m_records; // the sheet's copy of the scenario's records
};

#endif

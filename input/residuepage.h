#ifndef INPUT_RESIDUEPAGE_H
#define INPUT_RESIDUEPAGE_H

// "Surface Residue Properties" (dialog 120): mass, cover factor, age,
// height, C:N and C:P of the flat residue, its decomposition constant and
// the standing residue. Loads from the site record when made, range-checks on
// leaving and writes back on OK. The three crop radios only fill in a
// typical cover factor; which one was pressed is not stored.

#include "platform/propertypage.h"

struct ScenarioRecords;

class CMyPropertyPage12 : public CPropertyPage {
    Q_OBJECT
public:
    enum : int {
        IDD = 120,
        IDC_MASS = 1011,
        IDC_COVER_FACTOR = 1114,
        IDC_AGE = 1019,
        IDC_HEIGHT = 1025,
        IDC_CN = 1031,
        IDC_CP = 1044,
        IDC_DECOMPOSITION = 1040,
        IDC_STEM_AREA = 1041,
        IDC_STANDING_HEIGHT = 1042,
        IDC_STANDING_MASS = 1043,
        IDC_CORN = 1365,
        IDC_SOYBEANS = 1366,
        IDC_WHEAT = 1124,
    };

    explicit CMyPropertyPage12(ScenarioRecords& records);

    float m_mass = 0, m_coverFactor = 0, m_age = 0, m_height = 0, m_cn = 0, m_cp = 0;
    float m_decomposition = 0, m_stemArea = 0, m_standingHeight = 0, m_standingMass = 0;

    bool OnInitDialog() override;
    bool OnApply() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    ScenarioRecords& m_records; // the sheet's copy of the scenario's records
};

#endif

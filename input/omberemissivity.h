#ifndef INPUT_OMBEREMISSIVITY_H
#define INPUT_OMBEREMISSIVITY_H

// "Emissivity/Plastic Property" (dialog 380): the surface emissivities of
// canopy, residue, snow, soil and plastic, and the plastic cover's albedo
// and transmissivity, each 0..1. OK checks every value, and that albedo and
// transmissivity leave something to absorb, before anything reaches
// the site record.

#include "platform/dialog.h"
#include "shared/cmasterp.h"

#include <array>

class COmberemissivity : public CDialog {
    Q_OBJECT
public:
    enum : int {
        IDD = 380,
        IDC_CANOPY = 2368,
        IDC_RESIDUE = 2371,
        IDC_SNOW = 2372,
        IDC_SOIL = 2374,
        IDC_PLASTIC = 2376,
        IDC_PLASTIC_ALBEDO = 2496,
        IDC_PLASTIC_TRANSMISSIVITY = 2497,
    };
    static const std::array<int, 7> kIds;

    // `site`: the site record the dialog edits.
    explicit COmberemissivity(CMasterp& site, QWidget* parent = nullptr);

    std::array<float, 7> m_values{};

    bool OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CMasterp& m_site;
};

#endif

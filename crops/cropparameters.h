#ifndef CROPS_CROPPARAMETERS_H
#define CROPS_CROPPARAMETERS_H

// "Crop Parameters": the plant, leaf-water and phosphorus parameters of each
// selected crop (the list it is given, at most 10), one grid
// column per crop, kept in the management record it is given. Where a value
// is 0 the grid shows its default; the record takes the grid only on an OK
// after an edit, and only when every crop's critical leaf water potential
// is negative. OK without an edit, and Cancel, leave the record as it was.

#include "platform/dialog.h"
#include "platform/spreadsheetcommandhandler.h"

#include <cstdint>
#include <string>
#include <vector>

class CSpreadSheet3;
struct CMasterm;

class CCropParameters : public CDialog {
    Q_OBJECT
public:
    enum { IDD = 149, IDC_GRID = 1214 };
    static constexpr std::uint32_t kLockedColor = 0xD0D0D0; // RGB(208, 208, 208)

    // `selectedCrops`: the crops as the crop selection holds them (tab-separated).
    CCropParameters(CMasterm& management, const std::string& selectedCrops, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;

    CSpreadSheet3& Grid() const;
    const std::vector<std::string>& Crops() const { return m_crops; }

private:
    CMasterm& m_management;
    const std::string m_selectedCrops;
    std::vector<std::string> m_crops;
    std::string m_opened; // the grid as it was filled, to tell an edit
    SpreadSheetCommandHandler m_menu;
};

#endif

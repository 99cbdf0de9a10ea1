/*
 * Shared building blocks for pages with ranges per layer: laying out the ten-row group, moving
 * range ends between controls and members, and refusing reversed ranges. Showing and reading use
 * the same number format, which lets ExchangeRangeEnd recognise text the user hasn't changed.
 */
#include "distinput/layerrangelayout.h"

#include "distinput/distrangerules.h"
#include "platform/controlshost.h"
#include "platform/ddx.h"
#include "shared/convert.h"

#include <cstdio>

// Returns the first free grid row below the group. From row0 = 0 that is 13 with a vary line
// (title, vary, headings, ten layers) and 12 without, which is the case when varyId is 0.
int AddLayerGroup(DialogTemplate& t, const LayerGroupSpec& g, int row0, int col0)
{
    t.controls.push_back({IDC_STATIC, Ctl::GroupBox, g.title, 0, Cell(row0, col0, 1, 4)});
    int row = row0 + 1;
    if (g.varyId) {
        if (!g.varyLabel.empty())
            t.controls.push_back({IDC_STATIC, Ctl::Static, g.varyLabel, 0, Cell(row, col0, 1, 2)});
        t.controls.push_back({g.varyId, Ctl::CheckBox, "Vary Input", 0, Cell(row, col0 + 2, 1, 2)});
        ++row;
    }
    t.controls.push_back({IDC_STATIC, Ctl::Static, "Lower Range", 0, Cell(row, col0 + 1)});
    t.controls.push_back({IDC_STATIC, Ctl::Static, g.initialHeading, 0, Cell(row, col0 + 2)});
    t.controls.push_back({IDC_STATIC, Ctl::Static, "Upper Range", 0, Cell(row, col0 + 3)});
    ++row;
    for (int i = 0; i < 10; ++i, ++row) {
        char label[32];
        // The format must take exactly one int; layers are numbered from 1 on screen though the
        // ids count from 0.
        std::snprintf(label, sizeof label, g.rowFormat, i + 1);
        t.controls.push_back({IDC_STATIC, Ctl::Static, label, 0, Cell(row, col0)});
        t.controls.push_back({g.firstMin + i, Ctl::Edit, "", 0, Cell(row, col0 + 1)});
        t.controls.push_back({g.firstInitial + i, Ctl::Edit, "", Sty::ReadOnly, Cell(row, col0 + 2)});
        t.controls.push_back({g.firstMax + i, Ctl::Edit, "", 0, Cell(row, col0 + 3)});
    }
    return row;
}

void ExchangeRangeEnd(CControlsHost& host, CDataExchange* pDX, int id, double& member)
{
    if (!pDX->m_bSaveAndValidate) {
        ShowRangeEnd(host, id, member);
        return;
    }
    // If the text still equals what the member would show, the member is kept. Reading it back
    // would replace the stored value with the displayed one and lose any digits the display leaves
    // out.
    if (host.GetDlgItemText(id) == DoubleToStrStream(member))
        return;
    DDX_Text(pDX, id, member);
}

void ShowRangeEnd(CControlsHost& host, int id, double value)
{
    host.SetDlgItemText(id, DoubleToStrStream(value));
}

namespace {

std::string ReversedRangeText(const std::string& where, double lower, double upper)
{
    char text[160];
    std::snprintf(text, sizeof text, ": the lower end (%g) is above the upper end (%g).", lower, upper);
    return where + text;
}

} // namespace

void CheckRangeOrder(CDataExchange* pDX, const LayerRanges& r, int layers, const std::string& property,
                     int firstMinId, const char* rowFormat)
{
    // A negative index means no layer is reversed, so it must be ruled out before it is used
    // below. Passes that only show values refuse nothing.
    const int i = FirstReversedLayer(r, layers);
    if (!pDX->m_bSaveAndValidate || i < 0)
        return;
    char row[64];
    std::snprintf(row, sizeof row, rowFormat, i + 1);
    std::string label = row;
    // The row label's colon is dropped because the message adds its own: "Layer %d:" at index 2
    // gives "Lateral KSat, Layer 3: the lower end (5) is above the upper end (2)."
    if (!label.empty() && label.back() == ':')
        label.pop_back();
    // The refusal is tied to the lower-end field of the offending layer, so with a first id of
    // 2191 index 2 points to 2193.
    DDV_Refuse(pDX, firstMinId + i, ReversedRangeText(property + ", " + label, r.minimum[i], r.maximum[i]));
}

void CheckRangeOrder(CDataExchange* pDX, double lower, double upper, const std::string& property, int minId)
{
    // Equal ends are accepted; only a lower end strictly above the upper one is refused.
    if (pDX->m_bSaveAndValidate && lower > upper)
        DDV_Refuse(pDX, minId, ReversedRangeText(property, lower, upper));
}

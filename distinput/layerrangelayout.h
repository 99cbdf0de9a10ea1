#ifndef DISTINPUT_LAYERRANGELAYOUT_H
#define DISTINPUT_LAYERRANGELAYOUT_H

// The layout of the distributed-input range pages: groups of ten soil-layer
// rows (label, lower end, read-only initial value, upper end) with a "Vary
// Input" box, placed side by side on the page's grid so the page fits a
// common screen.

#include "platform/dialog.h"

#include <string>
#include <utility>

struct LayerGroupSpec {
    LayerGroupSpec(std::string title_, int firstMin_, int firstInitial_, int firstMax_, int varyId_,
        const char* rowFormat_ = "Soil Layer %d:", std::string varyLabel_ = {},
        const char* initialHeading_ = "Initial Value")
        : title(std::move(title_)), firstMin(firstMin_), firstInitial(firstInitial_), firstMax(firstMax_),
          varyId(varyId_), rowFormat(rowFormat_), varyLabel(std::move(varyLabel_)), initialHeading(initialHeading_)
    {
    }
    std::string title;
    int firstMin;     // ids of layer 1; layers 2-10 follow one by one
    int firstInitial;
    int firstMax;
    int varyId;       // 0: no "Vary Input" box
    const char* rowFormat;
    std::string varyLabel; // text before the box ("" for none)
    const char* initialHeading;
};

// Adds the group at grid row row0, columns col0..col0+3; returns the first
// free row below it.
int AddLayerGroup(DialogTemplate& t, const LayerGroupSpec& g, int row0, int col0);

class CDataExchange;
class CControlsHost;

// Exchanges a range end. Reading back, an edit that still shows the value
// as the page wrote it (6 digits) keeps the member's full value, so a plain
// OK never rounds what the record holds; anything typed goes through the
// checked double exchange.
void ExchangeRangeEnd(CControlsHost& host, CDataExchange* pDX, int id, double& member);
// Saving: refuses a lower end above its upper end in the first `layers`
// layers, naming the property and the layer in the page's words ("Bulk
// Density, Soil Layer 3: ..."), the focus on that lower end. Call it after
// both ends were exchanged.
struct LayerRanges;
void CheckRangeOrder(CDataExchange* pDX, const LayerRanges& r, int layers, const std::string& property,
                     int firstMinId, const char* rowFormat = "Soil Layer %d:");
// The same for one range ("Macropore Density: ...").
void CheckRangeOrder(CDataExchange* pDX, double lower, double upper, const std::string& property, int minId);
// Writes the value as the pages show it (6 significant digits).
void ShowRangeEnd(CControlsHost& host, int id, double value);

#endif

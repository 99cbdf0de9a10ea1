#ifndef OBSERVED_EXPDATAWRITER_H
#define OBSERVED_EXPDATAWRITER_H

// Rebuilds "expdata.dat" from the sections the pages hold (the frame is
// told in expdataframe.h) and registers in the output-control record the
// soil-profile outputs the engine needs for the comparison: code 19 (bulk
// density) always, and the code of every layer section present. With
// daily data the post-simulation graphics switch of the profile outputs
// (outputSwitches[2]) is turned on when it is off.
//
// The text is built in memory, then "expdata.dat" and the output-control
// store "qvzzzz.003" are written together, both or neither: a save that
// fails keeps the previous file and settings. An "expdata.tmp" left by an
// older, interrupted save (Run Scenario copies it over "expdata.dat", and
// the pages load it when "expdata.dat" is missing) is removed after a save.

#include "observed/expdataframe.h"

#include <array>
#include <iosfwd>
#include <string>
#include <vector>

struct CMastero;

namespace observed {

// One or more sections of the file, as a page gives them. The flag test
// decides both the section's token and whether its section is written.
class ExpDataSectionSource {
public:
    virtual bool HasSectionData(int part, int flagIndex) = 0;
    // Header lines, count line and data rows, each ended by CR LF.
    virtual void WriteSectionText(std::ostream& out, int part, int flagIndex) = 0;

protected:
    ~ExpDataSectionSource() = default;
};

struct ExpDataWriteInput {
    std::vector<std::string> depths; // texts of the file-top block's depths line
    std::string scenarioDir;         // named in the banner
    // The source of each token's section; none = never present.
    std::array<ExpDataSectionSource*, kLayerTokenCount> layer{};
    std::array<ExpDataSectionSource*, kDailyTokenCount> daily{};
};

enum class ExpDataContent {
    None,      // no token set: the file is removed
    LayerOnly, // the daily part holds the legend and a flag line of zeros
    WithDaily,
};

struct ExpDataComposed {
    std::string text;
    ExpDataContent content = ExpDataContent::None;
};

// The file's text; registers the output codes in `rec` as it goes.
ExpDataComposed ComposeExpData(const ExpDataWriteInput& in, CMastero& rec);

struct ExpDataSaveResult {
    bool ok = true;
    std::string message; // for the user when !ok
};

// Puts the composed file in place in `folder` together with `rec` as
// "qvzzzz.003" (not when there is no data: then both "expdata.dat" and
// "expdata.tmp" are deleted). A failure names the file and the reason.
ExpDataSaveResult SaveExpData(const std::string& folder, const ExpDataComposed& composed, const CMastero& rec);

} // namespace observed

#endif

#ifndef EXPORT_LAYERKEYS_H
#define EXPORT_LAYERKEYS_H

// The keys of the soil's numerical layers, their horizons and 1-cm slices,
// and the initial water, temperature, chemistry and organic-matter state of
// every layer, from the folder's own site, initial-state and output images
// (the stored layering, not the one laid out again for the record keys).

#include <string>
#include <vector>

namespace nivor {

class ParamSetWriter;

struct LayerKeysResult {
    bool ok = true;
    std::string error;
    // Horizons whose initial water content is 0: the values divided by it are written as 0.
    std::vector<std::string> warnings;
};

LayerKeysResult WriteLayerParams(int horizons, int pesticides, ParamSetWriter& w, const std::string& directory);

} // namespace nivor

#endif

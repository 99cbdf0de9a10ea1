/*
 * Composing and saving are kept apart: ComposeExpData builds the text in memory and touches no
 * file, so it can also be run just to compare texts. SaveExpData then acts on the content kind it
 * was given, either deleting the data files or replacing them along with the output settings. The
 * record passed to SaveExpData should be the one ComposeExpData changed, since the codes
 * registered there belong to the sections in the text.
 */
#include "observed/expdatawriter.h"

#include "observed/expdataoutputs.h"
#include "shared/cmastero.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/store.h"

#include <sstream>

namespace observed {

ExpDataComposed ComposeExpData(const ExpDataWriteInput& in, CMastero& rec)
{
    std::ostringstream out;
    out << JoinExpDataLines(DepthsBlockLines(in.depths)) << JoinExpDataLines(BannerLines(in.scenarioDir));
    RegisterProfileOutput(rec, kBulkDensityOutputCode);

    // Each source is asked once and its answer kept, so the flag line and the sections below it
    // agree. Readers find a section by counting set flags: with only tokens 0 and 3 set, the
    // section of token 3 is the second group. A flag without its section would shift the ones
    // after it.
    std::array<bool, kLayerTokenCount> layer{};
    for (int i = 0; i < kLayerTokenCount; ++i) {
        layer[i] = in.layer[i] && in.layer[i]->HasSectionData(kLayerPart, i);
        if (layer[i])
            RegisterProfileOutput(rec, kLayerTokens[i].outputCode);
    }
    out << LayerFlagLine(layer) << kLineEnd;
    for (int i = 0; i < kLayerTokenCount; ++i)
        if (layer[i])
            in.layer[i]->WriteSectionText(out, kLayerPart, i);

    std::array<bool, kDailyTokenCount> daily{};
    bool anyDaily = false;
    for (int i = 0; i < kDailyTokenCount; ++i) {
        daily[i] = in.daily[i] && in.daily[i]->HasSectionData(kDailyPart, i);
        anyDaily = anyDaily || daily[i];
    }
    bool anyLayer = false;
    for (bool b : layer)
        anyLayer = anyLayer || b;
    // Returned unchanged when no flag is set: the text is empty and the content None, and the
    // depths block and banner already in the stream are dropped.
    ExpDataComposed result;
    if (!anyLayer && !anyDaily)
        return result;

    out << JoinExpDataLines(DailyLegendLines()) << DailyFlagLine(daily) << kLineEnd;
    result.content = ExpDataContent::LayerOnly;
    if (anyDaily) {
        for (int i = 0; i < kDailyTokenCount; ++i)
            if (daily[i])
                in.daily[i]->WriteSectionText(out, kDailyPart, i);
        // Only 0 is replaced; another value already chosen for this switch is kept.
        if (rec.outputSwitches[2] == 0)
            rec.outputSwitches[2] = 1;
        result.content = ExpDataContent::WithDaily;
    }
    result.text = out.str();
    return result;
}

ExpDataSaveResult SaveExpData(const std::string& folder, const ExpDataComposed& composed, const CMastero& rec)
{
    using namespace nivor;
    const std::string dat = ResolvePathNoCase(JoinPath(folder, kExpDataFile));
    const std::string tmp = ResolvePathNoCase(JoinPath(folder, kExpDataTempFile));
    if (composed.content == ExpDataContent::None) {
        // A file that doesn't exist counts as deleted. The first failure returns at once, so the
        // temp file may still be there when the data file can't be removed.
        for (const std::string& path : {dat, tmp})
            if (PathExists(path))
                if (const FileResult r = DeleteOneFile(path); !r.ok)
                    return {false, "Unable to delete the experimental data file.\n" + r.error};
        return {};
    }
    // The file and the output settings it relies on go in together: a new
    // file beside old settings would be compared with outputs never asked for.
    const StoreImage image = ImageOf(rec);
    // Tells how far a failed write got. Only at 0 may the message below promise that the previous
    // data and settings are kept.
    std::size_t replaced = 0;
    // The string_view points into the bytes of image, which must stay alive until this call
    // returns. The size is passed explicitly because binary data may contain zero bytes.
    const FileResult w = WriteFilesAtomic(
        {{dat, composed.text},
         {StorePath(folder, image.index), std::string_view(static_cast<const char*>(image.bytes), image.size)}},
        &replaced);
    if (!w.ok)
        return {false, "Unable to write the experimental data file.\n" + w.error +
                           (replaced == 0 ? "\nThe previous experimental data and output settings are kept." : "")};
    // A left-over of an earlier, interrupted save would replace the new file
    // at the next run.
    if (PathExists(tmp))
        if (const FileResult r = DeleteOneFile(tmp); !r.ok)
            return {false, "The experimental data were saved, but \"" + tmp +
                               "\", left over from an earlier save, could not be removed: the next run would "
                               "put it back in their place.\n" + r.error};
    return {};
}

} // namespace observed

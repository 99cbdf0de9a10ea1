/*
 * Turns a stored initial-state record into the text of newint.dat. WriteInitialStateFile loads the
 * template's lines and the record, hands both to BuildInitialStateText, and writes the finished
 * string only when that succeeds, so a failure while building leaves an existing newint.dat as it
 * was. The template acts as a cursor that the sections share: each of the first four copies its
 * comment block from it before adding its own values, so the sections must be built in order.
 */
#include "shared/initialstatewriter.h"

#include "shared/chooseformat.h"
#include "shared/cmasteri.h"
#include "shared/commenttemplate.h"
#include "shared/fileio.h"
#include "shared/paths.h"
#include "shared/recordutil.h"
#include "shared/store.h"
#include "shared/strformat.h"

#include <memory>
#include <vector>

namespace {

std::string TemplateError(const std::string& where, int section)
{
    return where + "\nThe template \"qvinit.dat\" has no comment block for section " + std::to_string(section) +
           ";\n\"newint.dat\" was not written.";
}

} // namespace

EngineFileResult BuildInitialStateText(const CMasteri& rec, int nhor, int npest, CommentTemplate& tmpl,
                                       std::string& out)
{
    // The loops below index the record's arrays by these counts, so both are limited before the
    // first use.
    nhor = ClampCount(nhor, 10);
    npest = ClampCount(npest, 3);
    auto real = [&out](float v) { out += FormatReal(v); };

    for (int section = 1; section <= 4; ++section) {
        // Section 1 uses the block the template already stands at; only sections 2 to 4 move on
        // first.
        if (section > 1 && !tmpl.tonextcomment())
            return {false, TemplateError("Error Reading File In tonextcomment!", section)};
        if (!tmpl.CopyComment(out))
            return {false, TemplateError("Error Reading File In CopyComment!", section)};
        switch (section) {
        case 1: {
            // The engine knows only the three reset choices; anything else runs continuously.
            const int reset = rec.resetInitialState < 0 || rec.resetInitialState > 2 ? 0 : rec.resetInitialState;
            out += nivor::StrFormat("%d  %d\n", rec.hydraulicStateMode, reset);
            for (int i = 0; i < nhor; ++i) {
                // Mode 0 puts the water potential in this column; with another mode the water
                // content stands in the same place.
                real(rec.hydraulicStateMode == 0 ? rec.initialSoilWaterPotential[i] : rec.initialWaterContent[i]);
                real(rec.initialSoilTemperature[i]);
                out += '\n';
            }
            break;
        }
        case 2:
            for (int i = 0; i < nhor; ++i) {
                real(rec.chemistryProfile[0][i]);
                // Only a flag of exactly 1 gives T. The three flags stand between profile value 0
                // and values 1 to 7. Mind the index order: chemistryProfile is [value][horizon],
                // while the flags and ions are [horizon][value].
                for (int k = 0; k < 3; ++k)
                    out += rec.chemistryFlags[i][k] == 1 ? " T " : " F ";
                for (int c = 1; c < 8; ++c)
                    real(rec.chemistryProfile[c][i]);
                real(rec.waterAdjustmentFactor[i]);
                out += '\n';
                // The eight ion values are split five and three, so a horizon takes three lines in
                // this section.
                for (int k = 0; k < 5; ++k)
                    real(rec.ionConcentrations[i][k]);
                out += '\n';
                for (int k = 5; k < 8; ++k)
                    real(rec.ionConcentrations[i][k]);
                out += '\n';
            }
            break;
        case 3:
            for (int i = 0; i < nhor; ++i) {
                for (float v : rec.initialPools[i])
                    real(v);
                for (float v : rec.initialPhosphorusPools[i])
                    real(v);
                out += '\n';
            }
            break;
        case 4:
            for (int j = 0; j < npest; ++j) {
                out += nivor::StrFormat("%d  ", j + 1);
                // This column is a constant 0.00; no value of the record goes into it.
                out += nivor::StrFormat("%2.2f  ", 0.0);
                real(rec.initialPestOnResidue[j]);
                out += '\n';
            }
            break;
        }
    }
    // The fifth section follows section 4 directly, so the template is not moved here. It has one
    // line per horizon and one value per pesticide.
    for (int i = 0; i < nhor; ++i) {
        for (int j = 0; j < npest; ++j)
            real(rec.initialPestInSoil[i][j]);
        out += '\n';
    }
    return {};
}

EngineFileResult WriteInitialStateFile(int nhor, int npest, const std::string& scenarioDir,
                                       const std::string& startupDir)
{
    std::vector<std::string> lines;
    if (!nivor::ReadTextLines(nivor::ResolvePathNoCase(nivor::JoinPath(startupDir, "qvinit.dat")), lines).ok)
        return {false, "Can't open qvinit.dat"};

    auto rec = std::make_unique<CMasteri>();
    const StoreResult r = LoadStore(*rec, scenarioDir);
    if (!r.ok)
        return {false, r.message};
    // A load can succeed and still find no record; without this check the values of a fresh
    // CMasteri would be written as if they were the scenario's.
    if (r.count == 0)
        return {false, "Can't read " + StorePath(scenarioDir, 1)};

    CommentTemplate tmpl(std::move(lines));
    std::string text;
    EngineFileResult built = BuildInitialStateText(*rec, nhor, npest, tmpl, text);
    if (!built.ok)
        return built;
    const nivor::FileResult written =
        nivor::WriteFileAtomic(nivor::ResolvePathNoCase(nivor::JoinPath(scenarioDir, "newint.dat")), text);
    if (!written.ok)
        return {false, "Can't open newint.dat\n" + written.error};
    return {};
}

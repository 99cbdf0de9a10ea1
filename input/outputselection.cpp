/*
 * Applies the selection rules as functions that keep no state of their own: the page passes in
 * rows, switches and the record. Stored codes become list rows, a click is checked against the
 * rows accepted before it, accepted rows become grid rows, and the grid's ticks are reduced to
 * switches that are stored with the codes. List rows and codes are different numbers, linked by
 * the catalogue of the right kind.
 */
#include "input/outputselection.h"

#include "shared/cmastero.h"

#include <algorithm>

namespace {

const char* KindName(OutputKind kind) { return kind == OutputKind::Scalar ? "Scalar" : "Vector"; }

bool IsVariable(const std::vector<OutputCatalogueRow>& catalogue, int row)
{
    return row >= 0 && row < int(catalogue.size()) && catalogue[std::size_t(row)].code != 0;
}

} // namespace

const std::vector<OutputCatalogueRow>& OutputCatalogue(OutputKind kind)
{
    return kind == OutputKind::Scalar ? ScalarOutputCatalogue() : ProfileOutputCatalogue();
}

// Rows come back in ascending list order, whatever the order of the codes: scalar codes 5, 4, 5
// find rows 16, 13, 16 and return {13, 16}.
std::vector<int> RowsOfStoredCodes(OutputKind kind, const int32_t* codes, int count)
{
    std::vector<int> rows;
    for (int i = 0; i < ClampCount(count, kMaxOutputVariables); ++i) {
        const int row = CatalogueRowOfCode(OutputCatalogue(kind), codes[i]);
        if (row >= 0 && std::find(rows.begin(), rows.end(), row) == rows.end())
            rows.push_back(row);
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

ListSelection AcceptListSelection(OutputKind kind, const std::vector<int>& before, const std::vector<int>& after)
{
    const auto& catalogue = OutputCatalogue(kind);
    ListSelection out;
    for (int row : after)
        if (IsVariable(catalogue, row))
            out.rows.push_back(row);
    if (int(out.rows.size()) <= kMaxOutputVariables)
        return out;
    // Keep only what was selected before the click.
    std::vector<int> kept;
    // Filtering the new selection by `before` undoes additions but keeps removals. With 19 rows
    // selected, a range click that adds 3 makes 22, and all 3 are dropped, not just the last 2.
    for (int row : out.rows)
        if (std::find(before.begin(), before.end(), row) != before.end())
            kept.push_back(row);
    out.rows = std::move(kept);
    out.overLimit = true;
    return out;
}

// The 20 is written into the text here and in TransferCapMessage, so a change of
// kMaxOutputVariables must change both strings.
std::string OverLimitMessage(OutputKind kind)
{
    return std::string("You've selected more than 20 ") + KindName(kind) +
           " variables.\n Please limit your selection to 20 only!";
}

std::string TransferCapMessage(OutputKind kind)
{
    return std::string("Selected more than 20 ") + KindName(kind) + " variables.\n Will use first 20 of selected items";
}

OutputSwitches LoadOutputSwitches(const CMastero& rec)
{
    // Filled by position, so the field order of OutputSwitches must match the slots that
    // StoreOutputSelection writes.
    return {rec.outputSwitches[0], rec.outputSwitches[1], rec.outputSwitches[2], rec.outputSwitches[3]};
}

OutputTransfer TransferOutputRows(const std::vector<int>& scalarRows, const std::vector<int>& profileRows,
                                  const OutputSwitches& switches)
{
    OutputTransfer t;
    const struct {
        OutputKind kind;
        const std::vector<int>& rows;
        bool tabular;
        bool& capped;
    } kinds[] = {{OutputKind::Scalar, scalarRows, switches.scalarTabular != 0, t.scalarCapped},
                 {OutputKind::Profile, profileRows, switches.profileTabular != 0, t.profileCapped}};
    for (const auto& k : kinds) {
        const auto& catalogue = OutputCatalogue(k.kind);
        int taken = 0;
        for (int row : k.rows) {
            if (!IsVariable(catalogue, row))
                continue;
            // Tested before a row is added, so exactly 20 variables leave the flag off and a 21st
            // sets it.
            if (taken == kMaxOutputVariables) {
                k.capped = true;
                break;
            }
            const OutputCatalogueRow& c = catalogue[std::size_t(row)];
            t.rows.push_back({k.kind, c.code, c.text, true, k.tabular});
            ++taken;
        }
    }
    return t;
}

OutputSwitches ScanOutputSwitches(const std::vector<OutputGridRow>& rows, const OutputSwitches& previous)
{
    OutputSwitches s = previous;
    bool seen[2] = {false, false};
    for (const OutputGridRow& r : rows) {
        const bool scalar = r.kind == OutputKind::Scalar;
        int& post = scalar ? s.scalarPost : s.profilePost;
        int& tabular = scalar ? s.scalarTabular : s.profileTabular;
        // The first row of a kind clears both of its switches; after that, rows can only turn them
        // on. Scalar rows alone therefore leave profileTabular as it was.
        if (!seen[scalar]) {
            seen[scalar] = true;
            post = tabular = 0;
        }
        if (r.postGraphics)
            post = 1;
        if (r.tabular)
            tabular = 1;
    }
    return s;
}

void StoreOutputSelection(const std::vector<OutputGridRow>& rows, const OutputSwitches& switches, CMastero& rec)
{
    // Slots beyond the new counts stay 0, a code that no lookup matches, so no codes of a longer
    // earlier selection linger.
    std::fill(std::begin(rec.scalarOutCodes), std::end(rec.scalarOutCodes), 0);
    std::fill(std::begin(rec.profileOutCodes), std::end(rec.profileOutCodes), 0);
    int nScalar = 0, nProfile = 0;
    for (const OutputGridRow& r : rows) {
        int& n = r.kind == OutputKind::Scalar ? nScalar : nProfile;
        int32_t* codes = r.kind == OutputKind::Scalar ? rec.scalarOutCodes : rec.profileOutCodes;
        // n refers to the counter of the row's own kind. A 21st row of a kind is skipped, so the
        // stored count cannot pass 20.
        if (n < kMaxOutputVariables)
            codes[n++] = r.code;
    }
    rec.nScalarOut = nScalar;
    rec.nProfileOut = nProfile;
    rec.outputSwitches[0] = switches.profileTabular;
    rec.outputSwitches[1] = switches.scalarTabular;
    rec.outputSwitches[2] = switches.profilePost;
    rec.outputSwitches[3] = switches.scalarPost;
}

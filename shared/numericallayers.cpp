#include "shared/numericallayers.h"

#include "shared/cmasterp.h"
#include "shared/notify.h"
#include "shared/strformat.h"

#include <algorithm>
#include <cmath>

using nivor::kMaxHorizons;
using nivor::kMaxNumericalLayers;

namespace {

constexpr int N = kMaxNumericalLayers;

// Working arrays of one layering: trial thickness T, node spacing M (distance
// from the node above) and node depth Z. Two spare entries let the spacing
// update of the last layer write past it harmlessly.
struct Layout {
    float T[N + 2] = {};
    float M[N + 2] = {};
    float Z[N + 2] = {};

    void ComputeNodeSpacings()
    {
        M[0] = 1.0f;
        for (int k = 1; k < N; ++k)
            M[k] = (T[k - 1] + T[k]) / 2.0f;
    }

    void AccumulateNodeDepths()
    {
        Z[0] = M[0];
        for (int k = 1; k < N; ++k)
            Z[k] = Z[k - 1] + M[k];
    }

    void Recompute()
    {
        ComputeNodeSpacings();
        AccumulateNodeDepths();
    }

    void UpdateNodeSpacings(int k)
    {
        M[k] = (T[k - 1] + T[k]) / 2.0f;
        M[k + 1] = (T[k] + T[k + 1]) / 2.0f;
    }

    // The largest trial thickness grows with the profile so that 300 layers
    // always reach its bottom.
    void InitThicknessPattern(float deepest)
    {
        float largest = 11.0f;
        if (deepest <= 1400.0f)
            largest = 5.0f;
        else if (deepest <= 2000.0f)
            largest = 7.0f;
        else if (deepest <= 2500.0f)
            largest = 9.0f;
        int k = 0;
        for (float t = 1.0f; t < largest && k < N; t += 2.0f) {
            T[k++] = t;
            if (k < N)
                T[k++] = t;
        }
        while (k < N)
            T[k++] = largest;
        Recompute();
    }

    bool IsThinningAcceptable(int j, int horizon) const
    {
        return 2.0f * T[j] > T[j - 1] || (T[j] == 1.0f && horizon == 0);
    }

    // Thins the lowest layer at or above j (below the fixed node f) that can
    // lose 2 cm; false when none can, with nothing changed. Layer 0 is the
    // fixed 1-cm surface layer and is never thinned.
    bool ShrinkLayerAbove(int j, int f, int horizon)
    {
        for (int k = j; k > f && k >= 1; --k) {
            T[k] -= 2.0f;
            if (IsThinningAcceptable(k, horizon))
                return true;
            T[k] += 2.0f;
        }
        return false;
    }

    void MirrorLayerAboveBoundary(int i)
    {
        if (i >= 1 && T[i - 1] != 1.0f)
            T[i + 1] = T[i - 1];
    }

    // No layer below a boundary may be more than twice as thick as the one
    // above it: thin each offending layer until it fits, then look further down.
    void LimitLayerGrowth(int k)
    {
        while (k < N && T[k] > 2.0f * T[k - 1]) {
            while (T[k] > 2.0f * T[k - 1]) {
                T[k] -= 2.0f;
                UpdateNodeSpacings(k);
            }
            ++k;
        }
    }
};

enum class Fit { Ok, Failed, TooMany };

// A count above 300 for the TOO MANY message when the nodes do not reach a
// depth within the 300 entries.
constexpr int kOverflowCount = N + 1;

// Advances i to the first node at or below depth; false when none of the 300
// nodes reaches it.
bool AdvanceToDepth(const Layout& L, int& i, float depth)
{
    while (i < N && L.Z[i] < depth)
        ++i;
    return i < N;
}

Fit FitLayersToHorizons(int nhor, int* nn, float* horthk, float* delz, Layout& L, int& count)
{
    float depth[kMaxHorizons];
    std::copy(horthk, horthk + nhor, depth);
    const float deepest = std::min(depth[nhor - 1], nivor::kMaxProfileDepth);
    depth[nhor - 1] = deepest;
    delz[0] = 1.0f;

    L.InitThicknessPattern(deepest);

    int i = 0;
    int f = -1;
    for (int c = depth[0] <= 1.0f ? 1 : 0; c <= nhor - 2; ++c) {
        const float d = depth[c];
        // Nodes lie on whole centimetres and move in 1-cm steps: a fractional
        // depth is never met and the fitting would not end.
        if (d != std::floor(d))
            return Fit::Failed;
        if (!AdvanceToDepth(L, i, d)) {
            count = kOverflowCount;
            return Fit::TooMany;
        }
        while (L.Z[i] != d && i != f) {
            if (!L.ShrinkLayerAbove(i, f, c))
                return Fit::Failed;
            L.Recompute();
            if (d > L.Z[i]) {
                L.T[i] += 2.0f;
                L.UpdateNodeSpacings(i);
                L.AccumulateNodeDepths();
            }
        }
        f = i;
        if (i + 2 >= N) {
            count = kOverflowCount;
            return Fit::TooMany;
        }
        L.MirrorLayerAboveBoundary(i);
        L.LimitLayerGrowth(i + 2);
        L.UpdateNodeSpacings(i + 1);
        L.AccumulateNodeDepths();
    }

    if (!AdvanceToDepth(L, i, deepest)) {
        count = kOverflowCount;
        return Fit::TooMany;
    }
    if (i < 1)
        return Fit::Failed; // a profile of 1 cm or less has no layer to fit
    const int n = i + 1;
    L.M[i] = L.T[i - 1];
    L.T[i] = 0.0f;
    const int b = i - 1;
    for (int pass = 1;; ++pass) {
        if (L.Z[b + 1] == deepest || b == f)
            break;
        L.ShrinkLayerAbove(b, f, nhor - 1); // failing here is not an error
        L.ComputeNodeSpacings();
        if (b >= 1)
            L.M[b] = (L.T[b - 1] + L.T[b]) / 2.0f;
        L.M[b + 1] = L.T[b] + L.T[b + 1];
        L.AccumulateNodeDepths();
        if (L.Z[b + 1] < deepest)
            break;
        if (pass >= 101) {
            *nn = 102;
            count = 102;
            return Fit::Failed;
        }
    }

    *nn = n;
    count = n;
    for (int k = 1; k < n; ++k)
        delz[k] = L.T[k];
    delz[0] = 1.0f;

    // Horizon boundaries move onto the node depths the layering produced.
    int j = 0;
    for (int h = 0; h < nhor; ++h) {
        const float x = horthk[h];
        if (x > L.Z[0] && j < n - 1) {
            do {
                ++j;
            } while (x > L.Z[j] && j < n - 1);
        }
        horthk[h] = L.Z[j];
        if (L.Z[j] != x) {
            nivor::Notify(std::string("To accommodate our numerical layering scheme\n"
                                      "one of your horizon depths had to be changed\n\n"
                                      "Original horizon depth: ") +
                              nivor::StrFormat("%f", static_cast<double>(x)) +
                              nivor::StrFormat("\nThe new depth is:  %f", static_cast<double>(L.Z[j])),
                          nivor::NotifyIcon::Information);
        }
    }
    return Fit::Ok;
}

} // namespace

int BuildNumericalLayers(int nhor, int* nn, float* horthk, float* delz, float* nodeDepth)
{
    if (nhor < 1 || nhor > kMaxHorizons)
        return 0;
    Layout layout;
    int count = *nn;
    const Fit fit = FitLayersToHorizons(nhor, nn, horthk, delz, layout, count);
    if (count > N) {
        nivor::Notify(nivor::StrFormat("The numerical layering scheme generated\n TOO MANY layers with the "
                                       "horizons supplied\n\nPlease switch horizon depths around a "
                                       "little.\n Number of layers generated ==> %d",
                                       count),
                      nivor::NotifyIcon::Error);
        return 0;
    }
    if (fit != Fit::Ok)
        return 0;

    const int n = *nn;
    nodeDepth[0] = 1.0f;
    for (int k = 1; k < n; ++k)
        nodeDepth[k] = nodeDepth[k - 1] + (delz[k - 1] + delz[k]) / 2.0f;
    if (n >= 2)
        nodeDepth[n - 1] = nodeDepth[n - 2] + delz[n - 2];
    return 1;
}

int BuildNumericalLayers(CMasterp& site, float* nodeDepth)
{
    return BuildNumericalLayers(site.nhor, &site.nn, site.horthk, site.delz, nodeDepth);
}

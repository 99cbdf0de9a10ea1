/*
 * Exercises BuildNumericalLayers, which turns a list of horizon depths into layer thicknesses,
 * node depths and a node count. Most tests go through Build, which runs the pointer form on fresh
 * buffers and hands back all that the call wrote; the last test uses the form that takes a site
 * record. A NotifyCapture is set up before a call whose user messages are to be checked. The cases
 * cover exact layouts, horizon depths that get changed, and the state left behind when the result
 * is 0.
 */
#include "shared/numericallayers.h"

#include "shared/cmasterp.h"
#include "shared/notify.h"

#include "notifycapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The start values are markers: a count of -7 or a depth of -1 after the call shows that the
// function never wrote there. The 300 elements match the largest node count the tests accept.
struct Layering {
    int result = 0;
    int nn = -7;
    std::vector<float> horthk;
    std::vector<float> delz = std::vector<float>(300, -1.0f);
    std::vector<float> node = std::vector<float>(300, -1.0f);
};

Layering Build(std::vector<float> horizons)
{
    // The depths are copied because the call may rewrite them in place; the caller's own list
    // stays as the original to compare with.
    Layering l;
    l.horthk = horizons;
    l.result = BuildNumericalLayers(static_cast<int>(horizons.size()), &l.nn, l.horthk.data(), l.delz.data(),
                                    l.node.data());
    return l;
}

// n must not exceed the size of v. Cutting to the node count keeps the unused -1 tail out of
// comparisons.
std::vector<float> Head(const std::vector<float>& v, int n) { return std::vector<float>(v.begin(), v.begin() + n); }

} // namespace

TEST(BuildNumericalLayers, ThreeHorizonsFallOnNodes)
{
    NotifyCapture capture;
    Layering l = Build({10, 30, 100});
    ASSERT_EQ(l.result, 1);
    ASSERT_EQ(l.nn, 25);
    // Interior nodes lie half of each neighbouring thickness apart: after 13, thicknesses 3 and 5
    // give 13 + (3 + 5) / 2 = 17. The horizons 10 and 30 land on node[4] and node[9].
    std::vector<float> thick = {1, 1, 3, 3, 3, 3, 5, 5, 3, 5, 3};
    thick.insert(thick.end(), 12, 5.0f);
    thick.push_back(3);
    // The last node has no layer below it, so its thickness is 0 and the full 3 above it leads
    // from 97 to 100.
    thick.push_back(0);
    EXPECT_EQ(Head(l.delz, 25), thick);
    EXPECT_EQ(Head(l.node, 25), (std::vector<float>{1,  2,  4,  7,  10, 13, 17, 22, 26, 30, 34, 38, 43,
                                                     48, 53, 58, 63, 68, 73, 78, 83, 88, 93, 97, 100}));
    EXPECT_EQ(l.horthk, (std::vector<float>{10, 30, 100}));
    EXPECT_TRUE(capture.messages.empty());
}

TEST(BuildNumericalLayers, SingleHorizonMovesToTheBottomNode)
{
    NotifyCapture capture;
    Layering l = Build({100});
    ASSERT_EQ(l.result, 1);
    EXPECT_EQ(l.nn, 23);
    EXPECT_EQ(l.node[22], 98.0f);
    EXPECT_EQ(l.delz[22], 0.0f);
    // The deepest horizon gives way to the layout: 100 becomes 98, the depth of the last of the 23
    // nodes, and the user is told.
    EXPECT_EQ(l.horthk[0], 98.0f);
    ASSERT_EQ(capture.messages.size(), 1u);
    EXPECT_EQ(capture.messages[0].text, "To accommodate our numerical layering scheme\n"
                                        "one of your horizon depths had to be changed\n\n"
                                        "Original horizon depth: 100.000000\nThe new depth is:  98.000000");
    EXPECT_EQ(capture.messages[0].caption, "NIVOR2");
    EXPECT_EQ(capture.messages[0].icon, nivor::NotifyIcon::Information);
}

TEST(BuildNumericalLayers, ShallowFirstHorizonIsNotFitted)
{
    // A first horizon of 0.5 is raised to 1 with one message, while 1 is already right and stays
    // silent. The node count is still 25, as for 10, 30 and 100 alone.
    for (float first : {1.0f, 0.5f}) {
        NotifyCapture capture;
        Layering l = Build({first, 10, 30, 100});
        ASSERT_EQ(l.result, 1) << first;
        EXPECT_EQ(l.horthk, (std::vector<float>{1, 10, 30, 100})) << first;
        EXPECT_EQ(l.nn, 25);
        EXPECT_EQ(capture.messages.size(), first == 1.0f ? 0u : 1u);
    }
}

TEST(BuildNumericalLayers, NodesAreConsistentWithThicknesses)
{
    // Every horizon lands on a node, and node spacing follows the thicknesses.
    for (std::vector<float> horizons : std::vector<std::vector<float>>{
             {5, 20, 45, 80, 150}, {2, 3, 4, 60}, {15, 200, 1500}, {25, 50, 75, 100, 125, 150, 175, 200, 250, 300}}) {
        NotifyCapture capture;
        Layering l = Build(horizons);
        ASSERT_EQ(l.result, 1) << horizons.back();
        // This must hold before the loops below, which index the 300-element buffers up to nn.
        ASSERT_LE(l.nn, 300);
        // The deepest horizon is left out, since it may be moved to the bottom node.
        for (size_t h = 0; h + 1 < horizons.size(); ++h)
            EXPECT_EQ(l.horthk[h], horizons[h]) << h;
        EXPECT_EQ(l.node[0], 1.0f);
        // Stops before the last node, where the halving rule does not apply; that step is checked
        // separately as a full thickness.
        for (int k = 1; k < l.nn - 1; ++k)
            EXPECT_EQ(l.node[k] - l.node[k - 1], (l.delz[k - 1] + l.delz[k]) / 2) << k;
        EXPECT_EQ(l.node[l.nn - 1], l.node[l.nn - 2] + l.delz[l.nn - 2]);
        EXPECT_EQ(l.horthk.back(), l.node[l.nn - 1]);
        EXPECT_EQ(l.delz[l.nn - 1], 0.0f);
        for (int k = 1; k < l.nn - 1; ++k)
            EXPECT_GE(l.delz[k], 1.0f) << k;
    }
}

TEST(BuildNumericalLayers, DeepProfileIsCappedAt3000)
{
    NotifyCapture capture;
    Layering l = Build({50, 3500});
    ASSERT_EQ(l.result, 1);
    EXPECT_EQ(l.horthk[0], 50.0f);
    EXPECT_LE(l.horthk[1], 3000.0f);
    EXPECT_EQ(l.horthk[1], l.node[l.nn - 1]);
    EXPECT_EQ(*std::max_element(l.delz.begin(), l.delz.begin() + l.nn), 11.0f); // largest trial thickness at 3000 cm
    ASSERT_EQ(capture.messages.size(), 1u);
    EXPECT_NE(capture.messages[0].text.find("Original horizon depth: 3500.000000"), std::string::npos);
}

TEST(BuildNumericalLayers, FractionalDepthFailsInsteadOfLooping)
{
    NotifyCapture capture;
    Layering l = Build({10.5f, 100});
    EXPECT_EQ(l.result, 0);
    // A failed call has already written the first thickness, but leaves the count, the horizons
    // and the nodes as they were.
    EXPECT_EQ(l.nn, -7); // count untouched
    EXPECT_EQ(l.delz[0], 1.0f);
    EXPECT_EQ(l.horthk, (std::vector<float>{10.5f, 100}));
    EXPECT_EQ(l.node[0], -1.0f);
    // Checked before the second Build, so a message about the changed deepest depth cannot count
    // here.
    EXPECT_TRUE(capture.messages.empty());

    // A fractional deepest depth is laid out onto the node above it.
    Layering deep = Build({10, 100.5f});
    EXPECT_EQ(deep.result, 1);
    EXPECT_EQ(deep.horthk[1], deep.node[deep.nn - 1]);
}

TEST(BuildNumericalLayers, HorizonBeyondTheNodesIsTooMany)
{
    // A horizon above the deepest one that no node reaches (the deepest is capped, this one is not).
    NotifyCapture capture;
    Layering l = Build({5000, 6000});
    // Failure is reported through both the result and an error message, and even the 6000 that
    // would be capped keeps its value.
    EXPECT_EQ(l.result, 0);
    ASSERT_EQ(capture.messages.size(), 1u);
    EXPECT_EQ(capture.messages[0].text,
              "The numerical layering scheme generated\n TOO MANY layers with the horizons supplied\n\n"
              "Please switch horizon depths around a little.\n Number of layers generated ==> 301");
    EXPECT_EQ(capture.messages[0].icon, nivor::NotifyIcon::Error);
    EXPECT_EQ(l.horthk, (std::vector<float>{5000, 6000}));
}

TEST(BuildNumericalLayers, RejectsHorizonCountsTheRecordCannotHold)
{
    // Eleven real depths, so the refused count of 11 still describes a valid array. Ten is
    // accepted, as the longest list in the consistency test shows.
    float horthk[11] = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110};
    float delz[300], node[300];
    int nn = 0;
    EXPECT_EQ(BuildNumericalLayers(0, &nn, horthk, delz, node), 0);
    EXPECT_EQ(BuildNumericalLayers(11, &nn, horthk, delz, node), 0);
}

TEST(BuildNumericalLayers, WorksOnTheSiteRecord)
{
    NotifyCapture capture;
    auto site = std::make_unique<CMasterp>();
    site->nhor = 3;
    site->horthk[0] = 10;
    site->horthk[1] = 30;
    site->horthk[2] = 100;
    float node[300] = {};
    // The record supplies the horizons and receives nn and delz, while the nodes go to a separate
    // array. The depths repeat the three-horizon case, so the same 25 nodes are expected.
    ASSERT_EQ(BuildNumericalLayers(*site, node), 1);
    EXPECT_EQ(site->nn, 25);
    EXPECT_EQ(site->delz[23], 3.0f);
    EXPECT_EQ(site->delz[24], 0.0f);
    EXPECT_EQ(node[24], 100.0f);
}

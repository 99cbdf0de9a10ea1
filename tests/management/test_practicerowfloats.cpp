// The management grids show the record's floats and store every row back
// from the cell texts at OK: a cell the user did not edit must give its
// float back bit for bit, whatever the float.

#include "management/bmpsettings.h"
#include "management/fertilizerrows.h"
#include "management/forgmowfile.h"
#include "management/manurerows.h"
#include "management/pesticiderows.h"
#include "management/plantingrows.h"
#include "management/tillagerows.h"

#include "shared/cmasterm.h"
#include "shared/cmasterp.h"
#include "shared/convert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Floats that six or eight digits do not give back, usual values, the
// range's ends, and a spread of others.
std::vector<float> SweepFloats()
{
    std::vector<float> v{10.0001545f, 0.1f, 1.0f / 3, 123456.789f, 1e-7f, 3.4e38f, -2.5e-3f, 16777217.0f,
                         0.3f,        99.99999f, 0.0f, 1.0f, std::nextafter(1.0f, 2.0f), 1.17549435e-38f};
    std::uint32_t x = 2463534242u;
    while (v.size() < 400) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        float f = 0;
        // Exponents around 1 (2^-20 to 2^20), either sign.
        const std::uint32_t bits = (x & 0x807FFFFFu) | ((107u + (x >> 8) % 41u) << 23);
        std::memcpy(&f, &bits, sizeof f);
        v.push_back(f);
    }
    return v;
}

// The same bits: -0 and 0 differ, as a record's bytes do.
bool Same(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

} // namespace

TEST(PracticeRowFloats, EveryGridGivesAnUneditedFloatBackBitForBit)
{
    auto m = std::make_unique<CMasterm>();
    auto back = std::make_unique<CMasterm>();
    CMasterp site{};
    for (float v : SweepFloats()) {
        SCOPED_TRACE(v);
        std::memset(m.get(), 0, sizeof *m);
        m->nappf = m->nappm = m->numtl = m->napp = m->npgs = 1;
        m->iwfert[0] = m->iwmanr[0] = m->iwpest[0] = 1;
        m->fno3in[0] = m->fnh4in[0] = m->furein[0] = m->spltst[0] = m->spltap[0] = m->Fertp[0] = v;
        m->amow[0] = m->amnh4[0] = m->ambed[0] = m->cnbed[0] = m->cnmanr[0] = m->fcmanr[0] = v;
        m->Mantpper[0] = m->Manweipper[0] = m->Manweopper[0] = m->Manwcper[0] = v;
        m->udepth[0] = m->tndx[0] = m->PManureMixCoeff[0] = v;
        m->app[0] = m->pdr[0] = v;
        m->ipmeth[0] = kFirstReleaseMethod; // a release rate is shown
        m->pltday[0][0] = 100;
        m->pltday[0][1] = 2001;
        m->ihtype[0] = 1;
        m->plden[0] = m->rowsp[0] = m->hstage[0] = m->hperc[0] = m->stubht[0] = m->hrveff[0] = v;
        m->transplantMaterial[0] = m->sproutLength[0] = std::fabs(v); // below 0 means "not given"
        m->ygoal = m->omadj = m->usamdp = m->umiscc = m->soyyld = m->fmc = m->ygsf = m->bmpirr = m->bmptil = v;

        std::memset(back.get(), 0, sizeof *back);
        ASSERT_EQ(StoreFertilizerRows(FertilizerRowsFrom(*m), *back), 0);
        ASSERT_EQ(StoreManureRows(ManureRowsFrom(*m), *back), 0);
        ASSERT_EQ(StoreTillageRows(TillageRowsFrom(*m), *back), 0);
        std::vector<GridRow> pest = PesticideRowsFrom(*m, site);
        ASSERT_EQ(pest.size(), 1u);
        pest[0][kPestChemical - 1] = "1";
        ASSERT_EQ(StorePesticideRows(pest, *back, [](int) { return 0; }).refusal, PesticideStore::None);
        std::string message;
        ASSERT_TRUE(StorePlantingCells(PlantingCellsFrom(*m), *back, message)) << message;
        StoreBmpRows(BmpRowsFrom(*m), *back);

        for (const float* f : {back->fno3in, back->fnh4in, back->furein, back->spltst, back->spltap, back->Fertp,
                               back->amow, back->amnh4, back->ambed, back->cnbed, back->cnmanr, back->fcmanr,
                               back->Mantpper, back->Manweipper, back->Manweopper, back->Manwcper, back->udepth,
                               back->tndx, back->PManureMixCoeff, back->app, back->pdr, back->plden, back->rowsp,
                               back->hstage, back->hperc, back->stubht, back->hrveff})
            EXPECT_TRUE(Same(f[0], v)) << f[0];
        EXPECT_TRUE(Same(back->transplantMaterial[0], std::fabs(v)));
        EXPECT_TRUE(Same(back->sproutLength[0], std::fabs(v)));
        for (float f : {back->ygoal, back->omadj, back->usamdp, back->umiscc, back->soyyld, back->fmc, back->ygsf,
                        back->bmpirr, back->bmptil})
            EXPECT_TRUE(Same(f, v)) << f;
    }
}

TEST(PracticeRowFloats, CuttingsKeepTheirValuesOrAreRefusedNeverCut)
{
    int written = 0;
    for (float v : SweepFloats()) {
        SCOPED_TRACE(v);
        CuttingEvent e;
        e.treatment = 1;
        e.year = 2001;
        e.dayOfYear = 32;
        e.biomass = e.leavePercent = e.height = std::fabs(v);
        e.vegetative = 1;
        // The grid's cells, as the dialog shows them, stored again.
        std::vector<CuttingEvent> fromCells;
        std::string message;
        const bool fits = FloatToRoundTripStr(e.biomass).size() < 6; // the file's six columns and a blank
        ASSERT_EQ(CuttingEventsFromCells({CuttingCellsOf(e)}, fromCells, message), fits) << message;
        if (!fits)
            continue;
        ++written;
        std::vector<CuttingLine> lines;
        std::string error;
        ASSERT_TRUE(ReadForgMow(FormatForgMow("", fromCells), "FORGMOW.DAT", lines, error)) << error;
        ASSERT_EQ(lines.size(), 1u);
        for (float f : {lines[0].event.biomass, lines[0].event.leavePercent, lines[0].event.height})
            EXPECT_TRUE(Same(f, e.biomass)) << f;
    }
    EXPECT_GE(written, 5); // 0, 1, 0.1, 0.3 and 1e-07 fit
}

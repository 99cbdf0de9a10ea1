/*
 * Follows a soil from the database's text files into a scenario profile. Small name lists and
 * state files are written to a temporary directory, then listed and read by state and record
 * number, both counted from 1. The soil read is applied to a pair of site and init records: a good
 * one replaces the horizons and fills in derived values, a refused one changes nothing. The last
 * test takes the same path through the source tree's own data and ends with the horizon check, so
 * list, state files and check have to agree.
 */
#include "input/soildatabase.h"

#include "horizon_fixture.h"
#include "input/verifyhorizons.h"
#include "shared/strformat.h"
#include "shared/soilproperties.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace nivor;

namespace {

// Covers both line endings, trailing blanks, another state's soil, a number with no name behind it
// and an overlong name. Listing state 13 keeps three names: the blank after the number stays part
// of the name, trailing blanks go, and the long name is cut to 43 characters, that blank included.
const char* kSoilNames = "13 Clarion loam\r\n"
                         "13 Nicollet clay loam   \r\n"
                         "25 Crete silt loam\n"
                         "13    \n"
                         "13 A name that runs well past forty-three characters of the line\n";

// A record is a horizon count with a description, then that many lines of ten numbers, from the
// depth to the pH. A blank line parts the two records.
const char* kIowa = "2 Clarion loam\n"
                    "20 2.65 1.35 0.40 0.38 0.22 0.29 0.34 0.14 6.1\n"
                    "60 2.65 1.45 0.42 0.36 0.22 0.27 0.32 0.13 6.5\n"
                    "\n"
                    "4 Nicollet clay loam, Story County\n"
                    "25 2.65 1.325 0.30 0.38 0.32 0.33 0.38 0.19 6.2\n"
                    "50 2.60 1.40 0.30 0.38 0.32 0.32 0.37 0.18 6.4\n"
                    "90 2.65 1.50 0.35 0.40 0.25 0.30 0.35 0.16 7.0\n"
                    "150 2.65 1.55 0.40 0.40 0.20 0.28 0.33 0.14 7.6\n";

} // namespace

TEST(SoilDatabase, StatesInListOrder)
{
    const auto& states = SoilDatabaseStates();
    ASSERT_EQ(states.size(), 44u);
    EXPECT_STREQ(states[0].name, "Alaska");
    EXPECT_STREQ(states[12].name, "Iowa");
    EXPECT_STREQ(states[12].abbreviation, "IA");
    EXPECT_STREQ(states[43].abbreviation, "WY");
    TempDir db;
    // The file is found here in lower case and below as Soils/IASoils, so the lookup must not
    // depend on case, and the path comes back as spelled on disk. State 13 is states[12]; 45 is
    // past the 44 entries and gives an empty path.
    db.write("soils/iasoils", "");
    EXPECT_EQ(StateSoilFilePath(db.path(), 13), db.path() + "/soils/iasoils");
    EXPECT_EQ(StateSoilFilePath(db.path(), 45), "");
}

TEST(SoilDatabase, ListsTheSoilsOfAState)
{
    TempDir db;
    db.write("Soils/SoilNames", kSoilNames);
    const SoilList iowa = ListStateSoils(db.path(), 13);
    EXPECT_EQ(iowa.names, (std::vector<std::string>{" Clarion loam", " Nicollet clay loam",
                                                    " A name that runs well past forty-three cha"}));
    EXPECT_EQ(iowa.error, "");
    EXPECT_TRUE(ListStateSoils(db.path(), 1).names.empty());
    EXPECT_TRUE(ListStateSoils(db.path() + "/none", 13).names.empty());

    // A bad line does not end the list: Webster after it is still read, while the error gives the
    // number of the bad line.
    db.write("Soils/SoilNames", "13 Clarion\nIowa soils\n13 Webster\n");
    const SoilList bad = ListStateSoils(db.path(), 13);
    EXPECT_EQ(bad.names, (std::vector<std::string>{" Clarion", " Webster"}));
    EXPECT_EQ(bad.error, "SoilNames:2: no state number");
}

TEST(SoilDatabase, ReadsTheKthRecordOfAStateFile)
{
    TempDir db;
    db.write("Soils/IASoils", kIowa);
    const SoilRead second = ReadStateSoil(db.path(), 13, 2);
    ASSERT_TRUE(second.found);
    EXPECT_EQ(second.error, "");
    EXPECT_EQ(second.soil.description, "Nicollet clay loam, Story County");
    ASSERT_EQ(second.soil.horizons.size(), 4u);
    EXPECT_EQ(second.soil.horizons[0].depth, 25);
    EXPECT_EQ(second.soil.horizons[1].particleDensity, 2.60f);
    EXPECT_EQ(second.soil.horizons[3].ph, 7.6f);
    EXPECT_EQ(ReadStateSoil(db.path(), 13, 1).soil.horizons.size(), 2u);
    EXPECT_FALSE(ReadStateSoil(db.path(), 13, 3).found);
    EXPECT_FALSE(ReadStateSoil(db.path(), 1, 1).found); // no file for the state

    const SoilRead bad = ReadSoilRecord({"2 x", "20 2.65 1.35 0.4 0.38 0.22 0.29 0.34 0.14", "60"}, "IASoils", 1);
    EXPECT_FALSE(bad.found);
    EXPECT_EQ(bad.error, "IASoils:2: a horizon line needs 10 numbers");
    EXPECT_EQ(ReadSoilRecord({"x"}, "IASoils", 1).error,
              "IASoils:1: a soil record must begin with its number of horizons");
    // Three horizons are promised and one follows; the error points at the last line there is.
    EXPECT_EQ(ReadSoilRecord({"3 short", "20 2.65 1.35 0.4 0.38 0.22 0.29 0.34 0.14 6"}, "IASoils", 1).error,
              "IASoils:2: the soil ends after 1 of its 3 horizons");
}

TEST(ApplyDatabaseSoil, ReplacesTheHorizonsAndCompletesThem)
{
    TempDir db;
    db.write("Soils/IASoils", kIowa);
    const DatabaseSoil soil = ReadStateSoil(db.path(), 13, 2).soil;
    Profile p = TaggedProfile();
    // Six horizons before and four after: the count must come from the soil, not from the old
    // profile.
    p.site->nhor = 6;
    p.site->aef = 0.8f;
    p.site->clat[0] = 0.8f;
    p.site->clat[1] = 0.0f;
    const Profile before(p);
    ASSERT_EQ(ApplyDatabaseSoil(soil, " Nicollet clay loam", *p.site, *p.init), SoilApply::Applied);
    CMasterp& s = *p.site;
    CMasteri& i = *p.init;
    EXPECT_EQ(s.nhor, 4);
    EXPECT_EQ(std::vector<float>(s.horthk, s.horthk + 4), (std::vector<float>{25, 50, 90, 150}));
    // The name is the one from the list, without its leading blank, and not the longer description
    // in the record.
    EXPECT_STREQ(s.horizonName[3], "Nicollet clay loam");
    // Porosity is 1 - 1.325 / 2.65 = 0.5. This is exact in float because 2.65f is twice 1.325f, so
    // the row can be compared byte for byte.
    const float pp0[7] = {1, 2.65f, 1.325f, 0.5f, 0.30f, 0.38f, 0.32f};
    EXPECT_EQ(std::memcmp(s.soilpp[0], pp0, sizeof pp0), 0);
    EXPECT_EQ(s.soilhp[0][kThetaS], 0.5f);
    EXPECT_EQ(s.soilhp[0][kTheta333], 0.33f);
    const int c = SoilTextureClass(0.30f, 0.38f, 0.32f);
    EXPECT_EQ(s.soilhp[0][kKs], BrooksCoreyClassTable[c][kKs]);
    EXPECT_EQ(s.clat[0], 0.8f); // a lateral conductivity of its own stays
    EXPECT_EQ(s.clat[1], s.soilhp[1][kKs]);
    EXPECT_EQ(s.horizonCoef[2], 0.002f);
    EXPECT_EQ(s.textureGroup[0], 3); // clay loam
    EXPECT_EQ(s.mcpor[3][5], 0.5f);
    EXPECT_FLOAT_EQ(s.micp[0], std::min(s.soilhp[0][kTheta15000] / (0.5f * 0.8f), 1.0f));
    // The first index selects the property and the second the horizon, the other way round from
    // soilhp.
    EXPECT_EQ(i.chemistryProfile[0][3], 7.6f); // pH from the database
    EXPECT_EQ(i.chemistryProfile[2][3], 20.0f);
    EXPECT_EQ(i.chemistryProfile[7][3], 0.0f);
    EXPECT_EQ(i.initialSoilWaterPotential[0], -100.0f);
    const float* hp = s.soilhp[0];
    // The water content depends on the head of -100 and on the horizon's new hydraulic values, so
    // those have to be in place first.
    EXPECT_EQ(i.initialWaterContent[0],
              WaterContentAtHead(-100.0f, hp[kHb], hp[kLambda], hp[kThetaR], hp[kThetaS], hp[kA1]));
    EXPECT_EQ(i.initialSoilTemperature[1], 15.0f);
    EXPECT_EQ(i.ionConcentrations[2][4], 179.0f);
    EXPECT_EQ(i.initialPools[2][4], 19000.0f);
    EXPECT_EQ(i.initialPestInSoil[2][1], 0.0f);
    EXPECT_EQ(i.chemistryFlags[2][2], 0);
    EXPECT_EQ(i.waterAdjustmentFactor[1], 0.0f);
    // Slots beyond the soil and the per-horizon switches are left alone.
    EXPECT_EQ(SlotTag(p, 4), 0x44);
    EXPECT_EQ(std::memcmp(s.minInputWcAt10kPa, before.site->minInputWcAt10kPa, sizeof s.minInputWcAt10kPa), 0);
}

TEST(ApplyDatabaseSoil, RefusesNoSoilAndTooManyHorizons)
{
    Profile p = TaggedProfile();
    const Profile before(p);
    DatabaseSoil none;
    EXPECT_EQ(ApplyDatabaseSoil(none, "x", *p.site, *p.init), SoilApply::NoSoil);
    DatabaseSoil big;
    big.horizons.resize(11);
    EXPECT_EQ(ApplyDatabaseSoil(big, "x", *p.site, *p.init), SoilApply::TooManyHorizons);
    // Whole records are compared, so a refusal has to come before the first write to either of
    // them.
    EXPECT_EQ(std::memcmp(p.site.get(), before.site.get(), sizeof(CMasterp)), 0);
    EXPECT_EQ(std::memcmp(p.init.get(), before.init.get(), sizeof(CMasteri)), 0);
    EXPECT_EQ(SoilApplyMessage(SoilApply::TooManyHorizons, big),
              "This soil has 11 horizons; a scenario holds at most 10.\nPlease choose another soil.");
}

TEST(SoilDatabase, ShippedSoilsReadApplyAndPassTheProfileCheck)
{
    const std::string db = std::string(NIVOR_SOURCE_DIR) + "/data";
    int soils = 0;
    for (int state = 1; state <= 44; ++state) {
        const SoilList list = ListStateSoils(db, state);
        EXPECT_EQ(list.error, "");
        // The k-th name of a state belongs to the k-th record of its file, so both must hold the
        // soils in the same order.
        for (std::size_t k = 0; k < list.names.size(); ++k) {
            const SoilRead read = ReadStateSoil(db, state, static_cast<int>(k) + 1);
            ASSERT_TRUE(read.found) << state << " " << list.names[k];
            EXPECT_EQ(read.error, "");
            EXPECT_EQ(read.soil.description.rfind(Trim(list.names[k]), 0), 0u) << read.soil.description;
            Profile p;
            // Default microporosity divides by theta s times aef, so aef needs a value before the
            // soil is applied.
            p.site->aef = 0.8f;
            ASSERT_EQ(ApplyDatabaseSoil(read.soil, list.names[k], *p.site, *p.init), SoilApply::Applied);
            std::vector<HorizonGridRow> rows;
            for (int h = 0; h < p.site->nhor; ++h)
                rows.push_back(HorizonRowFromRecord(*p.site, h));
            NotifyCapture notes;
            const HorizonCheck check = VerifyHorizons(*p.site, *p.init, p.site->nhor, rows);
            EXPECT_TRUE(check.accepted) << list.names[k] << ": " << check.message;
            EXPECT_TRUE(notes.messages.empty()) << list.names[k] << ": depths off the nodes";
            ++soils;
        }
    }
    // Without any data the loops would pass with nothing checked. The fixed total catches that,
    // and it has to change when a soil is added.
    EXPECT_EQ(soils, 5);
}

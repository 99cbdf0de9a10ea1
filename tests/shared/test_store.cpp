#include "shared/store.h"

#include "shared/cmasteri.h"
#include "shared/cmasterm.h"
#include "shared/cmastero.h"
#include "shared/cmasterp.h"
#include "shared/cmasters.h"
#include "shared/distinputsettings.h"
#include "shared/pestsettings.h"
#include "shared/scenariorecords.h"

#include "image_builder.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "smallfs.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Every 4-byte word of a marked image holds this value, so a field keeps it
// when the image covers it and no upgrade step sets it.
constexpr int32_t kMark = 0x41414141;

Image Marked(std::size_t size)
{
    return Image(size, 0x41);
}

} // namespace

// --- Raw helpers ---------------------------------------------------------------

TEST(StoreRaw, ReadsAtMostLenAndLeavesTheRest)
{
    TempDir dir;
    const std::string path = dir.write("block.bin", "abcdef");
    char buf[8];
    std::memset(buf, '.', sizeof buf);
    StoreResult r = ReadBinaryBlock(path, buf, sizeof buf);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.count, 6u);
    EXPECT_EQ(std::string(buf, 8), "abcdef..");

    r = ReadBinaryFile(path, buf, 3);
    EXPECT_EQ(r.count, 3u);
}

TEST(StoreRaw, MissingFileReadsAsZeroBytes)
{
    TempDir dir;
    char buf[4] = {'k', 'e', 'e', 'p'};
    const StoreResult r = ReadBinaryBlock(dir.file("none.bin"), buf, 4);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.count, 0u);
    EXPECT_EQ(std::string(buf, 4), "keep");
}

TEST(StoreRaw, UnreadableFileGivesTheOpenMessage)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    TempDir dir;
    const std::string path = dir.write("locked.bin", "abc");
    chmod(path.c_str(), 0);
    char buf[4];
    const StoreResult r = ReadBinaryFile(path, buf, 4);
    chmod(path.c_str(), 0644);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "Unable to open read binary file " + path);
}

// A FIFO under an image's name is refused at once, never waited on.
TEST(StoreRaw, AFifoGivesTheOpenMessageAtOnce)
{
    TempDir dir;
    const std::string path = dir.file("qvzzzz.000");
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    char buf[4];
    const StoreResult r = ReadBinaryFile(path, buf, 4);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "Unable to open read binary file " + path);
    EXPECT_EQ(r.detail, path + ": is a FIFO (named pipe), not a file; it was not read");
}

TEST(StoreRaw, WriteFailuresKeepTheOldFileAndGiveTheMessage)
{
    TempDir dir;
    const std::string missing = dir.file("nope/out.bin");
    StoreResult r = WriteBinaryFile(missing, "x", 1);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "Unable to open write binary file " + missing +
                             "\ncannot create a temporary file (No such file or directory)");
    EXPECT_EQ(r.detail, missing + ": cannot create a temporary file (No such file or directory)");
}

// A sheet saves its images together: a full disk (the third image does not
// fit) or a read-only folder leaves every image as it was, with no
// temporary behind, and the message names the file and the reason. Once
// there is room again the same save goes through.
TEST(StoreSave, AFullDiskOrReadOnlyFolderChangesNoImage)
{
    struct Case {
        const char* what;
        bool readOnly;
        const char* file;   // the image the message names
        const char* reason;
        const char* headline;
    };
    const Case cases[] = {
        {"full", false, "qvzzzz.002", "write failed (No space left on device)", "Error writing to binary file "},
        {"read-only", true, "qvzzzz.000", "cannot create a temporary file (Read-only file system)",
         "Unable to open write binary file "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SmallFs fs;
        if (!fs.Mounted())
            GTEST_SKIP() << fs.Why();
        auto p = std::make_unique<CMasterp>();
        auto i = std::make_unique<CMasteri>();
        auto m = std::make_unique<CMasterm>();
        FillPattern(*p, 1);
        FillPattern(*i, 2);
        FillPattern(*m, 3);
        ASSERT_TRUE(SaveStores(fs.path(), *p, *i, *m).ok);
        std::string before[3];
        for (int k = 0; k < 3; ++k)
            ASSERT_TRUE(nivor::ReadFileBytes(StorePath(fs.path(), k), before[k]).ok);

        // Room for the first two images' temporaries, not for the third.
        FillPattern(*p, 4);
        FillPattern(*i, 5);
        FillPattern(*m, 6);
        if (c.readOnly)
            ASSERT_TRUE(fs.SetReadOnly(true));
        else
            fs.Fill(16 * 1024);
        const StoreResult r = SaveStores(fs.path(), *p, *i, *m);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, c.headline + fs.file(c.file) + "\n" + c.reason +
                                 "\nNone of the scenario's store files was changed.");
        for (int k = 0; k < 3; ++k) {
            std::string now;
            ASSERT_TRUE(nivor::ReadFileBytes(StorePath(fs.path(), k), now).ok);
            EXPECT_TRUE(now == before[k]) << kStoreFileNames[k] << " changed";
        }
        for (const auto& e : fs::directory_iterator(fs.path()))
            EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();

        if (c.readOnly)
            ASSERT_TRUE(fs.SetReadOnly(false));
        else
            fs.Free();
        ASSERT_TRUE(SaveStores(fs.path(), *p, *i, *m).ok);
        auto back = std::make_unique<CMasterm>();
        ASSERT_TRUE(LoadStore(*back, fs.path()).ok);
        EXPECT_EQ(std::memcmp(back.get(), m.get(), sizeof *m), 0);
    }
}

// The message names the file that failed, even where another file's path
// followed by ": " begins its error (a folder "Plan: draft" in the way of a
// side file of that name, beside a side file "Plan").
TEST(StoreSave, AFailedSideFileIsNamedByItsOwnPath)
{
    TempDir dir;
    auto p = std::make_unique<CMasterp>();
    FillPattern(*p, 1);
    const std::string blocked = dir.file("Plan: draft");
    ASSERT_TRUE(nivor::MakeDirectory(blocked).ok);
    const StoreResult r =
        SaveStoreImages(dir.path(), {ImageOf(*p)}, {{blocked, "notes"}, {dir.file("Plan"), "plan"}});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message.substr(0, r.message.find('\n')), "Error writing to binary file " + blocked);
    EXPECT_NE(r.message.find("\nNone of the scenario's store files was changed."), std::string::npos) << r.message;
    EXPECT_FALSE(fs::exists(dir.file("Plan")));
}

TEST(StoreRaw, WriteBinaryBlockWritesExactBytes)
{
    TempDir dir;
    const float values[3] = {0.0f, 1.0f, 2.0f};
    ASSERT_TRUE(WriteBinaryBlock(dir.file("PlotData0.pbn"), values, sizeof values).ok);
    EXPECT_EQ(dir.read("PlotData0.pbn"), std::string(reinterpret_cast<const char*>(values), 12));
}

// --- Round trips -----------------------------------------------------------------

template <typename Record>
void ExpectRoundTrip(int index, unsigned seed)
{
    TempDir dir;
    auto rec = std::make_unique<Record>();
    FillPattern(*rec, seed);
    ASSERT_TRUE(SaveStore(*rec, dir.path()).ok);
    EXPECT_EQ(dir.read(kStoreFileNames[index]), BytesOf(*rec)) << kStoreFileNames[index];
    auto back = std::make_unique<Record>();
    FillPattern(*back, seed + 100);
    const StoreResult r = LoadStore(*back, dir.path());
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.count, sizeof(Record));
    EXPECT_TRUE(BytesOf(*back) == BytesOf(*rec)) << kStoreFileNames[index];
}

TEST(Store, SaveThenLoadGivesBackTheSameBytes)
{
    ExpectRoundTrip<CMasterp>(0, 1);
    ExpectRoundTrip<CMasteri>(1, 2);
    ExpectRoundTrip<CMasterm>(2, 3);
    ExpectRoundTrip<CMastero>(3, 4);
    ExpectRoundTrip<CMasters>(4, 5);
    ExpectRoundTrip<CPestSettings>(5, 6);
    ExpectRoundTrip<CDistInputSettings>(6, 7);
}

TEST(Store, RecordsLoadFromTheScenarioFolderInAnySpelling)
{
    TempDir dir;
    Image im = Marked(4160);
    dir.write("QVZZZZ.000", im.bytes());
    auto site = std::make_unique<CMasterp>();
    FillPattern(*site, 9);
    const StoreResult r = LoadStore(*site, dir.path());
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.count, 4160u);
    EXPECT_EQ(BytesOf(*site), im.bytes());
    ASSERT_TRUE(SaveStore(*site, dir.path()).ok);
    EXPECT_EQ(dir.read("QVZZZZ.000"), im.bytes()); // the existing file, not a second one
    EXPECT_FALSE(fs::exists(dir.file("qvzzzz.000")));
    EXPECT_EQ(StorePath(".", 5), "qvzzzz.005");
}

// A short image must not leave the previously opened scenario's bytes behind it.
TEST(Store, ShortImageNeverKeepsThePreviousScenario)
{
    TempDir dir;
    dir.write("qvzzzz.000", Marked(4160).bytes());
    dir.write("qvzzzz.003", Marked(260).bytes());
    dir.write("qvzzzz.006", Marked(6072).bytes());
    CMasterp p{};
    CMastero o{};
    CDistInputSettings d;
    ASSERT_TRUE(LoadStore(p, dir.path()).ok);
    ASSERT_TRUE(LoadStore(o, dir.path()).ok);
    ASSERT_TRUE(LoadStore(d, dir.path()).ok);
    EXPECT_EQ(p.ipenflux, kMark);
    EXPECT_EQ(d.anLayerMap[9], kMark);

    dir.write("qvzzzz.000", Marked(3944).bytes());
    dir.write("qvzzzz.003", Image(256).i32(4, 2).bytes());
    fs::remove(dir.file("qvzzzz.006"));
    ASSERT_TRUE(LoadStore(p, dir.path()).ok);
    ASSERT_TRUE(LoadStore(o, dir.path()).ok);
    ASSERT_TRUE(LoadStore(d, dir.path()).ok);
    EXPECT_EQ(p.fullBcWcAt10kPa[9], 0); // beyond the image, set by no step
    EXPECT_EQ(p.r53, 0.0f);
    EXPECT_EQ(p.ipenflux, kMark);         // inside the image
    EXPECT_EQ(o.nScalarOut, 2);
    EXPECT_EQ(o.scalarOutCodes[0], 0);
    EXPECT_EQ(o.phosphorusSim, 0);
    EXPECT_EQ(BytesOf(d), BytesOf(CDistInputSettings{})); // missing: the defaults
}

// An image of a length no layout of its record has had (cut short by a full
// disk or a crash, or grown) is refused with its path and lengths: the
// record keeps what it held, the file and the scenario's other files stay
// byte for byte, and nothing is upgraded or removed. Each image, a byte
// short, half and a byte long.
TEST(Store, ImagesOfNoKnownLengthAreRefused)
{
    struct Record {
        int index;
        std::size_t size;
        std::function<StoreResult(const std::string&)> load;
        std::function<std::string()> bytes;
    };
    auto held = std::make_unique<ScenarioRecords>();
    const auto of = [](int index, std::size_t size, auto& rec) {
        return Record{index, size, [&rec](const std::string& f) { return LoadStore(rec, f); },
                      [&rec] { return BytesOf(rec); }};
    };
    const Record records[] = {
        of(0, 4160, held->masterp), of(1, 1784, held->masteri), of(2, 353020, held->masterm),
        of(3, 260, held->mastero),  of(4, 1632, held->masters), of(5, 6768, held->pest),
        of(6, 6072, held->distInput),
    };
    TempDir dir;
    dir.write("ITDepletion.ss2", "grid");
    for (const Record& rec : records) {
        for (const std::size_t n : {rec.size - 1, rec.size / 2, rec.size + 1}) {
            SCOPED_TRACE(std::string(kStoreFileNames[rec.index]) + " of " + std::to_string(n) + " bytes");
            const std::string path = dir.write(kStoreFileNames[rec.index], Marked(n).bytes());
            const std::string before = rec.bytes();
            const StoreResult r = rec.load(dir.path());
            EXPECT_FALSE(r.ok);
            const std::string reason = n < rec.size ? "cut short (" + std::to_string(n) + " of " +
                                                          std::to_string(rec.size) + " bytes)"
                                                    : "too long (" + std::to_string(n) + " bytes, more than the " +
                                                          std::to_string(rec.size) + " of its record)";
            EXPECT_EQ(r.message, "Error Reading from binary file " + path + "\n" + reason);
            EXPECT_TRUE(rec.bytes() == before) << "the record changed";
            EXPECT_EQ(dir.read(kStoreFileNames[rec.index]), Marked(n).bytes());
            EXPECT_EQ(dir.read("ITDepletion.ss2"), "grid");
            EXPECT_EQ(CheckStoreImageLength(dir.path(), rec.index).message, r.message);
        }
        fs::remove(dir.file(kStoreFileNames[rec.index]));
        EXPECT_TRUE(CheckStoreImageLength(dir.path(), rec.index).ok); // missing: no length to check
    }
    // An empty file is an image cut to nothing, not a missing one.
    dir.write("qvzzzz.003", "");
    EXPECT_EQ(LoadStore(held->mastero, dir.path()).detail, dir.file("qvzzzz.003") + ": cut short (0 of 260 bytes)");
}

// --- "qvzzzz.000" ------------------------------------------------------------------

TEST(StoreUpgrade000, OldestLayoutGetsEveryDefault)
{
    CMasterp p{};
    p.itbl = 1;
    p.drrad = 5.0f;
    p.xkoc[0] = 300.0f;
    p.xkoc[2] = 12.0f;
    UpgradeMasterp(p, 2724);
    EXPECT_EQ(At<int32_t>(p, 0xEC0), 1);                   // idrain
    EXPECT_EQ(At<int32_t>(p, 0xEC4), 2000);                // maxiter_rich
    EXPECT_EQ(At<int32_t>(p, 0xEC8), 2);                   // maxcycle_rich
    EXPECT_FLOAT_EQ(At<float>(p, 0xEBC), 1e-6f);           // rich_eps
    EXPECT_FLOAT_EQ(p.effwr, 0.5f);
    EXPECT_FLOAT_EQ(p.effwc, 0.5f);
    EXPECT_FLOAT_EQ(p.xkow[0], 300.0f);
    EXPECT_FLOAT_EQ(p.xkow[2], 12.0f);
    EXPECT_FLOAT_EQ(p.halfssa[1], -1.0f);
    EXPECT_FLOAT_EQ(p.halfssv[2], -1.0f);
    EXPECT_EQ(p.pbind[0], 0.0f);
    EXPECT_EQ(p.hydgrad, 0.0f);
    EXPECT_EQ(At<int32_t>(p, 0xFB0), 330);                 // co2
    const float cp[5] = {500, 400, 500, 500, 500};
    for (int k = 0; k < 5; ++k)
        EXPECT_FLOAT_EQ(At<float>(p, 0x1028 + 4 * k), cp[k]);
    EXPECT_FLOAT_EQ(p.residueCpRatio, 500.0f);

    p.drrad = 0.0f; // no drain radius: no drains
    UpgradeMasterp(p, 2724);
    EXPECT_EQ(p.idrain, 0);
}

TEST(StoreUpgrade000, OldestImageFromFile)
{
    // itbl (0xC90) lies beyond a 2724-byte image: it reads as 0 rather than
    // as whatever the previously opened scenario held, so no drains.
    TempDir dir;
    dir.write("qvzzzz.000", Marked(2724).f32(0x878, 5.0f).bytes());
    CMasterp p{};
    FillPattern(p, 4);
    p.itbl = 1;
    ASSERT_TRUE(LoadStore(p, dir.path()).ok);
    EXPECT_FLOAT_EQ(p.drrad, 5.0f);
    EXPECT_EQ(p.itbl, 0);
    EXPECT_EQ(p.idrain, 0);
    EXPECT_EQ(p.maxiter_rich, 2000);
    EXPECT_EQ(p.maxcycle_rich, 2);
    EXPECT_EQ(p.co2, 330);
    EXPECT_FLOAT_EQ(p.cp[1], 400.0f);
    EXPECT_FLOAT_EQ(p.halfssa[0], -1.0f);
    EXPECT_EQ(p.nhor, 0);
    EXPECT_EQ(At<int32_t>(p, 0xA00), kMark); // irrPh, inside the image
}

TEST(StoreUpgrade000, ExactOldSizesRunOnlyTheirOwnFirstStep)
{
    TempDir dir;
    CMasterp p{};
    dir.write("qvzzzz.000", Image(2748).bytes());
    ASSERT_TRUE(LoadStore(p, dir.path()).ok);
    EXPECT_FLOAT_EQ(p.halfssa[0], -1.0f);
    EXPECT_EQ(p.maxiter_rich, 0);     // the 2724 step did not run
    EXPECT_FLOAT_EQ(p.xpresf, 0.0f);

    dir.write("qvzzzz.000", Image(2796).bytes());
    ASSERT_TRUE(LoadStore(p, dir.path()).ok);
    EXPECT_EQ(p.halfssa[0], 0.0f);    // the 2748 step did not run
    EXPECT_EQ(p.hmin, -15000);

    // The cascade's own sizes run only the cascade.
    dir.write("qvzzzz.000", Image(3848).bytes());
    ASSERT_TRUE(LoadStore(p, dir.path()).ok);
    EXPECT_EQ(p.halfssa[0], 0.0f);
    EXPECT_EQ(p.soilResistance, 37);
}

namespace {

// A probe field per upgrade step: it gets its default when the image is no
// longer than the step's threshold; otherwise it keeps what the image holds
// (or 0 when the image does not reach it).
struct Probe {
    const char* name;
    std::size_t offset;
    std::size_t threshold;
    bool isInt;
    float value;
};

// Checks every probe of rec, loaded from an image of n bytes.
template <typename Record, std::size_t N>
void ExpectProbes(const Record& rec, const Probe (&probes)[N], std::size_t n)
{
    for (const Probe& pr : probes) {
        SCOPED_TRACE(std::string(pr.name) + " in an image of " + std::to_string(n) + " bytes");
        const int32_t raw = At<int32_t>(rec, pr.offset);
        if (n <= pr.threshold) {
            if (pr.isInt)
                EXPECT_EQ(raw, static_cast<int32_t>(pr.value));
            else
                EXPECT_FLOAT_EQ(At<float>(rec, pr.offset), pr.value);
        } else {
            EXPECT_EQ(raw, pr.offset + 4 <= n ? kMark : 0);
        }
    }
}

} // namespace

TEST(StoreUpgrade000, CascadeSetsExactlyTheFieldsEachLayoutLacks)
{
    const Probe probes[] = {
        {"xpresf", 0xF08, 3848, false, 0.0f},
        {"resstmass", 0xF14, 3852, false, 0.0f},
        {"ipenflux", 0xF18, 3852, true, 0},
        {"hmin", 0xF4C, 3916, true, -15000},
        {"soilResistance", 0xF50, 3916, true, 37},
        {"nitfrn2o", 0xF54, 3924, false, 0.0016f},
        {"methane", 0xF58, 3924, false, 1e-15f},
        {"wiltingHead", 0xF60, 3936, true, -15000},
        {"fieldCapacityHead", 0xF64, 3936, false, -333.0f},
        {"co2", 0xFB0, 4016, true, 330},
        {"plasticCover", 0xFB4, 4020, false, 0.0f},
        {"plasticProps[4]", 0xFC8, 4020, false, 1.0f},
        {"petMethod", 0xFCC, 4044, true, 0},
        {"kcInitial", 0xFD0, 4044, false, 0.4f},
        {"kcMax", 0xFD4, 4044, false, 1.0f},
        {"plasticProp6", 0xFD8, 4060, false, 0.0f},
        {"plasticProp7", 0xFDC, 4060, false, 1.0f},
        {"phosParams[0]", 0x1010, 4112, false, 1.0f},
        {"phosParams[5]", 0x1024, 4112, false, 25.0f},
        {"cp[1]", 0x102C, 4112, false, 400.0f},
        {"residueCpRatio", 0x103C, 4112, false, 500.0f},
    };
    const std::size_t sizes[] = {2796, 3848, 3852, 3916, 3924, 3932, 3936, 3944, 4016, 4020,
                                 4044, 4056, 4060, 4064, 4104, 4108, 4112, 4160};
    TempDir dir;
    CMasterp p{};
    for (std::size_t n : sizes) {
        dir.write("qvzzzz.000", Marked(n).bytes());
        ASSERT_TRUE(LoadStore(p, dir.path()).ok);
        ExpectProbes(p, probes, n);
    }
    // The current size is taken unchanged.
    ASSERT_TRUE(LoadStore(p, dir.path()).ok);
    EXPECT_EQ(BytesOf(p), Marked(4160).bytes());
}

TEST(StoreUpgrade000, WaterStressMethodIsReset)
{
    TempDir dir;
    CMasterp p{};
    // Up to 3932 bytes always 0; up to 4016 only a method above 3.
    struct Case {
        std::size_t size;
        int32_t stored;
        int32_t expected;
    };
    for (const Case& c : {Case{3944, 5, 0}, Case{3944, 3, 3}, Case{4016, 4, 0}, Case{4020, 4, 4}}) {
        dir.write("qvzzzz.000", Image(c.size).i32(0xF5C, c.stored).bytes());
        ASSERT_TRUE(LoadStore(p, dir.path()).ok);
        EXPECT_EQ(p.waterStressMethod, c.expected) << c.size << " " << c.stored;
    }
}

TEST(StoreUpgrade000, DaughterCodesSplitBySite)
{
    TempDir dir;
    Image im(3944);
    // dyield at 0xA44, ipcode at 0xCDC
    im.f32(0xA44, 0.5f).f32(0xA48, 0.25f).f32(0xA4C, 1.0f);
    im.i32(0xCDC, 8).i32(0xCE0, 2).i32(0xCE4, 5);
    dir.write("qvzzzz.000", im.bytes());
    CMasterp p{};
    ASSERT_TRUE(LoadStore(p, dir.path()).ok);
    EXPECT_EQ(p.ipcode3[0], 8);
    EXPECT_EQ(p.ipcode2[0], 0); // not assigned by the step
    EXPECT_FLOAT_EQ(p.dyield2[0], 0.5f);
    EXPECT_FLOAT_EQ(p.dyield3[0], 0.5f);
    EXPECT_FLOAT_EQ(p.dyield4[0], 0.5f);
    EXPECT_EQ(p.ipcode2[1], -1);
    EXPECT_EQ(p.ipcode3[1], -1);
    EXPECT_EQ(p.ipcode4[1], -1);
    EXPECT_EQ(p.ipcode2[2], 5);
    EXPECT_FLOAT_EQ(p.dyield4[2], 1.0f);

    im.i32(0xCDC, 11);
    dir.write("qvzzzz.000", im.bytes());
    ASSERT_TRUE(LoadStore(p, dir.path()).ok);
    EXPECT_EQ(p.ipcode4[0], 11);
}

TEST(StoreUpgrade000, RunScenarioAcceptsFourteenSizes)
{
    for (std::size_t n : {3916, 3924, 3932, 3936, 3944, 4016, 4020, 4044, 4056, 4064, 4104, 4108, 4112, 4160})
        EXPECT_TRUE(IsAcceptedMasterpImageSize(n)) << n;
    for (std::size_t n : {0, 2724, 2748, 2796, 4060, 4159, 4164})
        EXPECT_FALSE(IsAcceptedMasterpImageSize(n)) << n;
}

// --- "qvzzzz.001" ------------------------------------------------------------------

TEST(StoreUpgrade001, PhosphorusPoolsOfOlderImages)
{
    TempDir dir;
    CMasteri rec{};
    dir.write("qvzzzz.001", Marked(1624).bytes());
    ASSERT_TRUE(LoadStore(rec, dir.path()).ok);
    for (int row = 0; row < 10; ++row)
        for (int k = 0; k < 4; ++k)
            EXPECT_FLOAT_EQ(At<float>(rec, 0x658 + 16 * row + 4 * k), k == 3 ? 4.0f : 0.0f);

    // 1744 bytes reach into row 7: rows 0-6 keep their values but value 3.
    Image im = Marked(1744);
    dir.write("qvzzzz.001", im.bytes());
    ASSERT_TRUE(LoadStore(rec, dir.path()).ok);
    for (int row = 0; row < 10; ++row) {
        EXPECT_EQ(At<int32_t>(rec, 0x658 + 16 * row), row < 8 ? kMark : 0) << row;
        EXPECT_FLOAT_EQ(rec.initialPhosphorusPools[row][3], 4.0f) << row;
    }

    dir.write("qvzzzz.001", Marked(1784).bytes());
    ASSERT_TRUE(LoadStore(rec, dir.path()).ok);
    EXPECT_EQ(BytesOf(rec), Marked(1784).bytes());
}

// --- "qvzzzz.002" ------------------------------------------------------------------

TEST(StoreUpgrade002, CascadeSetsExactlyTheFieldsEachLayoutLacks)
{
    const Probe probes[] = {
        {"depletedepth", 0x38C04, 232452, true, 0},
        {"irrMaxFlag", 0x38C30, 232496, true, 0},
        {"irrMaxTable[99][12]", 0x38C38 + 4 * (13 * 99 + 12), 232496, false, 0.0f},
        {"irrSettings[0]", 0x3A088, 237704, false, 0.0f},
        {"irrSettings[1]", 0x3A08C, 237704, false, 100.0f},
        {"irrSettings[2]", 0x3A090, 237704, false, 15.0f},
        {"irrSettings[3]", 0x3A094, 237716, false, 0.0f},
        {"irrMovingSumYears", 0x3A098, 237716, true, 0},
        {"plantingSoilWater[0]", 0x3A09C, 237724, true, 0},
        {"plantingWindow[199]", 0x3A3BC + 4 * 199, 237724, true, 0},
        {"cropCanopyParams[0][0]", 0x3A6DC, 239324, false, 1.0f},
        {"cropCanopyParams[1][9]", 0x3A6DC + 40 + 36, 239324, false, 7.0f},
        {"cropCanopyParams[2][0]", 0x3A6DC + 80, 239324, false, -100.0f},
        {"cropCanopyParams[3][0]", 0x3A6DC + 120, 239324, false, 5.0f},
        {"cropCanopyParams[4][9]", 0x3A6DC + 160 + 36, 239324, false, 100000.0f},
        {"Fertp[0]", 0x3A7A4, 239524, false, 0.0f},
        {"Mantpper[199]", 0x3B744 + 4 * 199, 239524, false, 30.0f},
        {"Manweipper[0]", 0x3BA64, 239524, false, 3.0f},
        {"Manweopper[0]", 0x3BD84, 239524, false, 5.0f},
        {"Manwcper[0]", 0x3C0A4, 239524, false, 40.0f},
        {"Mandecomp[0]", 0x3CE3C, 249404, true, 0},
        {"PManureMixCoeff[0]", 0x40FE4, 251004, false, 0.2f},
        {"cropPhosphorusParams[0][0]", 0x3CD24, 251004, false, 0.024f},
        {"cropPhosphorusParams[1][5]", 0x3CD24 + 40 + 20, 251004, false, 0.0008f},
        {"cropPhosphorusParams[2][9]", 0x3CD24 + 80 + 36, 251004, false, 0.016f},
        {"cropPhosphorusParams[4][0]", 0x3CD24 + 160, 251004, false, 10.0f},
        {"cropPhosphorusParams[6][0]", 0x3CD24 + 240, 251004, false, 0.0f},
        {"irrTriggerOption", 0x562F8, 351012, true, 0},
    };
    const std::size_t sizes[] = {232452, 232496, 237704, 237716, 237724, 239324, 239524,
                                 249404, 251004, 254208, 351012, 351020, 353020};
    TempDir dir;
    auto m = std::make_unique<CMasterm>();
    for (std::size_t n : sizes) {
        dir.write("qvzzzz.002", Marked(n).bytes());
        dir.write("ITDepletion.ss2", "grid");
        ASSERT_TRUE(LoadStore(*m, dir.path()).ok);
        EXPECT_EQ(fs::exists(dir.file("ITDepletion.ss2")), n > 351012) << n;
        ExpectProbes(*m, probes, n);
    }
    EXPECT_EQ(BytesOf(*m), Marked(353020).bytes());

    // An older grid that cannot be removed would be read as one of the new
    // option: the load fails and names it.
    dir.write("qvzzzz.002", Marked(351012).bytes());
    fs::remove(dir.file("ITDepletion.ss2"));
    fs::create_directories(dir.file("ITDepletion.ss2"));
    const StoreResult stuck = LoadStore(*m, dir.path());
    EXPECT_FALSE(stuck.ok);
    EXPECT_EQ(stuck.detail, dir.file("ITDepletion.ss2") + ": is a folder");
}

TEST(StoreUpgrade002, OldestLayoutIsConvertedWithinTheImage)
{
    // 111664 bytes in the old layout: the counts and names lie beyond the end
    // of such an image, so they read as 0.
    Image im(111664);
    im.i32(0, 0x2A);
    im.f32(0x0004 + 8, 3.5f);                       // cnup1[2]
    im.f32(0x00CC + 4 * 5, 62000.0f);               // plden[5]
    im.f32(0x390C, 150.0f);                         // ygoal
    im.f32(0x4BF0 + 4 * (100 * 7 + 42), 1.25f);     // vdoi[7][42]
    im.f32(0x18470 + 4 * (20 * 9 + 3), 6.0f);       // xku[9][3]
    im.f32(0x138C, 11.0f);                          // Fertp[0]
    TempDir dir;
    dir.write("qvzzzz.002", im.bytes());
    dir.write("ITDepletion.ss2", "grid");
    auto held = std::make_unique<CMasterm>();
    CMasterm& m = *held;
    FillPattern(m, 21); // the previous scenario
    ASSERT_TRUE(LoadStore(m, dir.path()).ok);
    EXPECT_EQ(m.reservedWord, 0x2A);
    EXPECT_FLOAT_EQ(m.cnup1[2], 3.5f);
    EXPECT_FLOAT_EQ(m.plden[5], 62000.0f);
    EXPECT_FLOAT_EQ(m.ygoal, 150.0f);
    EXPECT_FLOAT_EQ(m.vdoi[7][42], 1.25f);
    EXPECT_FLOAT_EQ(m.xku[9][3], 6.0f);
    EXPECT_EQ(m.xmad[0][0], 0.0f);  // the old xmad starts past the image
    EXPECT_EQ(m.npl, 0);
    EXPECT_EQ(m.nappi, 0);
    EXPECT_STREQ(m.cropName[0], "");
    EXPECT_EQ(m.cutCount, 0);
    EXPECT_EQ(m.thgoff[0][0], 0);
    // Then every upgrade step.
    EXPECT_EQ(m.Fertp[0], 0.0f);
    EXPECT_FLOAT_EQ(m.Mantpper[0], 30.0f);
    EXPECT_FLOAT_EQ(m.irrSettings[1], 100.0f);
    EXPECT_FLOAT_EQ(m.cropCanopyParams[4][0], 100000.0f);
    EXPECT_FLOAT_EQ(m.PManureMixCoeff[199], 0.2f);
    EXPECT_FALSE(fs::exists(dir.file("ITDepletion.ss2")));
}

// --- "qvzzzz.003" and "qvzzzz.004" ---------------------------------------------------

TEST(StoreUpgrade003, ShortImageHasNoPhosphorusSimulation)
{
    TempDir dir;
    CMastero o{};
    dir.write("qvzzzz.003", Marked(256).bytes());
    ASSERT_TRUE(LoadStore(o, dir.path()).ok);
    EXPECT_EQ(o.phosphorusSim, 0);
    EXPECT_EQ(o.numberOfPasses, kMark);
    dir.write("qvzzzz.003", Image(260).i32(0x100, 1).bytes());
    ASSERT_TRUE(LoadStore(o, dir.path()).ok);
    EXPECT_EQ(o.phosphorusSim, 1);
}

TEST(StoreUpgrade004, OldImageMovesTheExpressFraction)
{
    TempDir dir;
    CMasters s{};
    Image im(1584);
    im.text(4, "Corn after soy");
    im.f32(1580, 0.35f);
    dir.write("qvzzzz.004", im.bytes());
    FillPattern(s, 8);
    ASSERT_TRUE(LoadStore(s, dir.path()).ok);
    EXPECT_STREQ(s.scenarioDescription, "Corn after soy");
    EXPECT_FLOAT_EQ(s.legacyExpressFraction, 0.35f);
    for (int m = 0; m < 12; ++m)
        EXPECT_FLOAT_EQ(At<float>(s, 1580 + 4 * m), 100.0f) << m;

    dir.write("qvzzzz.004", Image(1584).bytes());
    ASSERT_TRUE(LoadStore(s, dir.path()).ok);
    EXPECT_EQ(s.legacyExpressFraction, 0.0f);
}

TEST(StoreUpgrade004, NeutralValuesOfTheWeatherModifiers)
{
    TempDir dir;
    Image im(1632);
    im.f32(0x4DC, 100.0f).f32(0x4DC + 48 + 44, 100.0f);   // rows 0 and 1: additive
    im.f32(0x4DC + 4, 1.5f);
    im.f32(0x4DC + 96, 100.0f);                            // row 2: a percentage
    im.f32(0x4DC + 7 * 48 + 8, 80.0f);                     // row 7, March
    im.f32(0x65C, 0.2f);
    dir.write("qvzzzz.004", im.bytes());
    CMasters s{};
    ASSERT_TRUE(LoadStore(s, dir.path()).ok);
    EXPECT_EQ(s.metmod[0][0], 0.0f);
    EXPECT_EQ(s.metmod[1][11], 0.0f);
    EXPECT_FLOAT_EQ(s.metmod[0][1], 1.5f);
    EXPECT_FLOAT_EQ(s.metmod[2][0], 100.0f);
    EXPECT_EQ(s.metmod[2][1], 0.0f); // only the CO2 row turns 0 into 100
    EXPECT_FLOAT_EQ(s.metmod[7][2], 80.0f);
    EXPECT_FLOAT_EQ(s.metmod[7][0], 100.0f);
    EXPECT_FLOAT_EQ(s.legacyExpressFraction, 0.2f);
}

// --- "qvzzzz.005" and "qvzzzz.006" ---------------------------------------------------

TEST(StoreSettings, MissingImageGivesTheDefaults)
{
    // The previous scenario's settings go: a record read for a folder
    // without images holds that folder's (the defaults), nothing left over.
    TempDir dir;
    auto records = std::make_unique<ScenarioRecords>();
    records->pest.NOPTMAX = 3;
    records->distInput.nParameterSets = 7;
    ASSERT_TRUE(LoadStore(records->pest, dir.path()).ok);
    ASSERT_TRUE(LoadStore(records->distInput, dir.path()).ok);
    EXPECT_EQ(BytesOf(records->pest), BytesOf(CPestSettings{}));
    EXPECT_EQ(BytesOf(records->distInput), BytesOf(CDistInputSettings{}));
}

TEST(StoreUpgrade002, AMissingImageIsNoLayoutAndRemovesNothing)
{
    // A scenario folder without its management image (opened from legacy
    // input files) keeps its irrigation grids: only an older image removes one.
    TempDir dir;
    dir.write("ITDepletion.ss2", "grid");
    auto m = std::make_unique<CMasterm>();
    ASSERT_TRUE(LoadStore(*m, dir.path()).ok);
    EXPECT_EQ(dir.read("ITDepletion.ss2"), "grid");
}

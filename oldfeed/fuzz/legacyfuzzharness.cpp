/*
 * Runs both legacy readers on one block of bytes and reports the first broken promise as text. The
 * main text is read first, because its horizon and pesticide counts tell the second reader how
 * many rows to expect. CheckFailure judges failed reads and CheckCounts the records of a
 * successful one.
 */
#include "oldfeed/fuzz/legacyfuzzharness.h"

#include "oldfeed/legacyimport.h"
#include "shared/cmasteri.h"
#include "shared/cmasterm.h"
#include "shared/cmasterp.h"

#include <memory>

namespace oldfeed {
namespace {

std::string CheckFailure(const ImportResult& r, const char* label)
{
    if (r.ok)
        return {};
    // rfind with position 0 is a prefix test: "nivor.dat:12: ..." passes, "bad value" is reported.
    if (r.message.rfind(std::string(label) + ":", 0) != 0)
        return "a failure without file and line: " + r.message;
    return {};
}

std::string CheckCounts(const CMasterp& p, const CMasterm& m)
{
    const struct {
        const char* name;
        int value;
        int max;
    } counts[] = {{"nhor", p.nhor, 10},       {"nn", p.nn, 300},          {"npest", p.npest, 3},
                  {"npl", m.npl, 10},         {"npgs", m.npgs, 200},      {"nappm", m.nappm, 200},
                  {"nappf", m.nappf, 200},    {"napp", m.napp, 200},      {"numtl", m.numtl, 200},
                  {"numthg", m.numthg, 500},  {"nappi", m.nappi, 200},    {"nmonlim", m.irrMaxCount, 100}};
    for (const auto& c : counts)
        if (c.value < 0 || c.value > c.max)
            return std::string("count out of range after a successful read: ") + c.name;
    for (int r = 0; r < m.nappi; ++r)
        if (m.noirr[r] < 0 || m.noirr[r] > 10 || m.nmad[r] < 0 || m.nmad[r] > 20 || m.nku[r] < 0 ||
            m.nku[r] > 20 || m.nvdoi[r] < 0 || m.nvdoi[r] > 100)
            return "irrigation list count out of range after a successful read";
    return {};
}

} // namespace

std::string CheckLegacyReaders(const uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t nul = input.find('\0');
    const std::string mainText = input.substr(0, nul);
    // npos + 1 wraps to 0, so without this test an input that has no NUL byte would be used whole
    // a second time.
    const std::string initText = nul == std::string::npos ? std::string() : input.substr(nul + 1);

    CMasterp p{};
    // One management record for every run: it is 345 kB, and the reader
    // clears it first anyway.
    static const std::unique_ptr<CMasterm> m = std::make_unique<CMasterm>();
    LegacyMainInfo info;
    const ImportResult main = ReadLegacyMainText(mainText, "nivor.dat", p, *m, info);
    std::string problem = CheckFailure(main, "nivor.dat");
    // Counts are checked only after success, since a reader may store a count before it rejects
    // it.
    if (problem.empty() && main.ok)
        problem = CheckCounts(p, *m);
    if (!problem.empty())
        return problem;

    // The remainders stay within 0..10 and 0..3, the ranges ReadLegacyInitFile accepts: a size of
    // 25 gives 3 horizons and 1 pesticide.
    const int nhor = main.ok ? p.HorizonCount() : static_cast<int>(size % 11);
    const int npest = main.ok ? info.pesticideCountRead : static_cast<int>(size % 4);
    CMasteri i{};
    return CheckFailure(ReadLegacyInitText(initText, "qvinit.dat", nhor, npest, i), "qvinit.dat");
}

} // namespace oldfeed

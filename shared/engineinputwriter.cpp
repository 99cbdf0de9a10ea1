/*
 * Turns three stored records into the text of the engine's main input and saves it.
 * WriteEngineInputFiles loads the template and the records; BuildEngineInputText then walks the
 * sections in order, placing a comment block and letting the matching Sections method append its
 * data. Comments and data go into one shared string, so the order of the calls is the file format.
 * A bad value does not stop the walk: the first one is remembered and checked at the end, before
 * any text reaches the caller. The initial-state file follows only once the main input has been
 * written.
 */
#include "shared/engineinputwriter.h"

#include "shared/checkednumbers.h"
#include "shared/chooseformat.h"
#include "shared/cmasterm.h"
#include "shared/cmasterp.h"
#include "shared/cmasters.h"
#include "shared/commenttemplate.h"
#include "shared/dates.h"
#include "shared/fileio.h"
#include "shared/initialstatewriter.h"
#include "shared/irrigationrules.h"
#include "shared/numericallayers.h"
#include "shared/paths.h"
#include "shared/store.h"
#include "shared/strformat.h"

#include <cmath>
#include <cstdarg>
#include <limits>
#include <memory>
#include <vector>
#include <cstdio>

namespace {

// The text of one file, written value by value in the engine's formats.
class EngineText {
public:
    explicit EngineText(std::string& out) : m_out(out) {}

    // The two trailing blanks are the separator, so a value can follow another without the caller
    // adding anything.
    void Int(int v) { Fmt("%d  ", v); }
    void Real(float v)
    {
        // Only takes note: the text is appended all the same, and BuildEngineInputText throws the
        // whole result away at the end.
        NoteFinite(v);
        m_out += FormatReal(v);
    }
    // A what-if amount takes the format of the scaled value: that of the
    // amount before it could round the result away (1 at 1% to "0.0").
    void Scaled(float v, float percent)
    {
        // An amount of 50 at 120 percent is written as 60, and 100 percent leaves it as stored.
        // The check is on the product, so an overflow in the multiplication is noticed as well as
        // a bad amount.
        NoteFinite(v * percent / 100.0f);
        m_out += FormatReal(v * percent / 100.0f);
    }
    // The first value the engine could not read ("nan", "inf"), by section.
    int section = 0;
    // Zero means none so far, which works because sections are numbered from 1. The section number
    // must be set before a section's data is written, or the problem is reported under the
    // previous one.
    int nonFiniteSection = 0;
    void Line() { m_out += '\n'; }
    void Text(const std::string& s) { m_out += s; }
    // The member function's hidden this counts as argument 1, so the format string is argument 2
    // and the values start at 3.
    void Fmt(const char* fmt, ...) __attribute__((format(printf, 2, 3)))
    {
        // One call yields at most 511 characters and the rest is cut off without notice. Longer
        // text, such as a banner, goes through Text.
        char buf[512];
        va_list ap;
        va_start(ap, fmt);
        std::vsnprintf(buf, sizeof buf, fmt, ap);
        va_end(ap);
        m_out += buf;
    }

private:
    void NoteFinite(float v)
    {
        // Later bad values do not replace the first, so the message names the earliest section.
        if (!std::isfinite(v) && nonFiniteSection == 0)
            nonFiniteSection = section;
    }

    std::string& m_out;
};

// A day number moved by a what-if shift, when the sum is an int.
bool AddShift(int value, int shift, int& out)
{
    // The sum is formed in 64 bits because overflowing an int is undefined. For example 2147483647
    // moved by 1 returns false and leaves out as it was.
    const long long sum = static_cast<long long>(value) + shift;
    if (sum < std::numeric_limits<int>::min() || sum > std::numeric_limits<int>::max())
        return false;
    out = static_cast<int>(sum);
    return true;
}

// Frames a title and count text lines: five lines of heading, the given lines and a closing rule,
// so nine lines make a banner of 15. The title is not padded, so it has to bring its own "==" at
// both ends and its own width.
std::string Banner(const char* title, const char* const* lines, int count)
{
    const std::string rule(72, '=');
    const std::string blank = "==" + std::string(68, ' ') + "==";
    std::string s = rule + "\n" + blank + "\n" + title + "\n" + blank + "\n" + rule + "\n";
    for (int i = 0; i < count; ++i) {
        s += lines[i];
        // The bare "=" lines carry the trailing run of the engine's own banners.
        if (std::string(lines[i]) == "=")
            s += std::string(18, '\t') + "  ";
        s += "\n";
    }
    return s + rule + "\n";
}

// Holds the records by reference together with the output, one method for the data of each
// section. Members are filled by position in BuildEngineInputText, so their order matters. The
// masterp record is not const because NumericalLayers lays the layers out on it.
struct Sections {
    CMasterp& p;
    const CMasterm& m;
    const CMasters& s;
    EngineText t;
    std::string problem; // the first field that cannot be written; nothing is written then

    // Callers carry on after a refusal and may write a meaningless number. That does no harm,
    // since a non-empty problem makes BuildEngineInputText drop the text.
    void Refuse(const std::string& what)
    {
        if (problem.empty())
            problem = what;
    }

    // A stored real that the engine reads as a whole number.
    int WholeNumber(float v, const std::string& field)
    {
        // The result counts only when nothing was refused.
        int out = 0;
        if (!CheckedFloatToInt(v, out))
            Refuse(field + " is not a whole number in range");
        return out;
    }

    // An application's date: timing 5 is a (day of year, year) pair written as
    // day, month, year after the shift; the other timings are an offset in days
    // from a crop event, written as one shifted number.
    void ApplicationDate(int timing, const int32_t date[2], int shift, const std::string& field)
    {
        // Only date[0] is moved. With another timing than 5, an offset of -5 and a shift of 3 is
        // written as "-2". If the sum overflows, shifted stays 0 and the conversion below still
        // runs, but the message of this first refusal is the one kept.
        int shifted = 0;
        if (!AddShift(date[0], shift, shifted))
            Refuse(field + " moved by the date shift is out of range");
        if (timing == 5) {
            // The year comes back from the conversion instead of being copied from date[1],
            // because a shift can carry the date over the turn of a year.
            int day = 0, month = 0, year = 0;
            if (!NormalizeDayOfYear(shifted, &day, &month, &year, date[1]))
                Refuse(field + " moved by the date shift is not a date of the years " +
                       std::to_string(kMinDateYear) + "-" + std::to_string(kMaxDateYear));
            t.Fmt("%d  %d  %d  ", day, month, year);
        } else {
            t.Fmt("%d  ", shifted);
        }
    }

    // An irrigation rule's begin or end date moved by the shift, as "d m y ".
    void ShiftedDate(int day, int month, int year, int shift, const std::string& field)
    {
        int d = 0, m = 0, y = 0, n = 0;
        // The date goes to a day of the year, is moved and is turned back, so 25 December 2001
        // moved by 10 becomes 4 January 2002. The order of the tests matters: n is set by AddShift
        // before the conversion reads it. A stored date that DayOfYear rejects is refused even
        // when the shift is 0.
        const int doy = DayOfYear(day, month, year);
        if (doy < 0 || !AddShift(doy, shift, n) || !NormalizeDayOfYear(n, &d, &m, &y, year))
            Refuse(field + " moved by the date shift is not a date of the years " + std::to_string(kMinDateYear) +
                   "-" + std::to_string(kMaxDateYear));
        t.Fmt("%d %d %d ", d, m, y);
    }

    void Site()
    {
        // The order in the braces is the order on the line. Values carry no labels, so changing it
        // here, or in the similar lists below, gives the engine other data.
        for (float v : {p.area, p.elev, p.aspect, p.xlat, p.slope, p.longitude})
            t.Real(v);
        t.Int(p.climateZone);
        t.Int(p.co2);
        t.Line();
    }

    void HorizonDepths()
    {
        // The stored nhor is printed, while the loop runs to HorizonCount(). Without horizons the
        // second number is 0.0, which also keeps horthk[-1] from being read.
        const int nh = p.HorizonCount();
        // This depth bypasses the finite check of Real, but the same element passes through it in
        // the loop below.
        t.Fmt("%d  %f\n", p.nhor, nh > 0 ? static_cast<double>(p.horthk[nh - 1]) : 0.0);
        for (int i = 0; i < nh; ++i) {
            t.Real(p.horthk[i]);
            t.Line();
        }
    }

    void NumericalLayers()
    {
        float nodeDepth[nivor::kMaxNumericalLayers] = {};
        // The result is not needed here: a failed layering keeps the stored layers.
        BuildNumericalLayers(p.nhor, &p.nn, p.horthk, p.delz, nodeDepth);
        // Must come after the layering, which is handed nn and delz to fill; the lines below print
        // both.
        t.Fmt("%d\n", p.nn);
        for (int i = 0; i < p.LayerCount(); ++i) {
            t.Int(i + 1);
            t.Real(nodeDepth[i]);
            t.Real(p.delz[i]);
            t.Line();
        }
    }

    void PhysicalProperties()
    {
        for (int i = 0; i < p.HorizonCount(); ++i) {
            t.Fmt("%s\n", RecordText(p.horizonName[i]).c_str());
            // The flag sits in a float array but goes out as an integer. HydraulicProperties tests
            // the same element to choose between full and minimum input.
            t.Int(WholeNumber(p.soilpp[i][0], "the type flag of horizon " + std::to_string(i + 1)));
            for (int k = 1; k < 7; ++k)
                t.Real(p.soilpp[i][k]);
            t.Line();
        }
    }

    void HydraulicProperties()
    {
        for (int i = 0; i < p.HorizonCount(); ++i) {
            // Entries left at zero are still written, so both input types have the same 13
            // columns. With minimum input the second line is v[6], v[7] and five zeros.
            float v[13] = {};
            if (p.soilpp[i][0] == 0) {
                for (int k = 0; k < 13; ++k)
                    v[k] = p.soilhp[i][k];
            } else {
                // Minimum input: the engine derives the rest from Ks and the two water contents.
                v[3] = p.soilhp[i][3];
                v[6] = p.soilhp[i][6];
                v[7] = p.soilhp[i][7];
            }
            t.Int(i + 1);
            for (int k = 0; k < 6; ++k)
                t.Real(v[k]);
            t.Line();
            for (int k = 6; k < 13; ++k)
                t.Real(v[k]);
            t.Line();
            // A clat of zero or less counts as not given and Ks takes its place: clat 0 with a Ks
            // of 2.5 writes 2.5. A NaN fails the comparison, is passed on as it is and so gets
            // noted.
            t.Real(p.clat[i] <= 0 ? p.soilhp[i][3] : p.clat[i]);
            t.Line();
        }
    }

    void HeatProperties()
    {
        for (int i = 0; i < p.HorizonCount(); ++i) {
            t.Int(p.textureGroup[i]);
            t.Real(p.horizonCoef[i]);
            t.Line();
        }
    }

    void HydraulicControl()
    {
        // All nineteen values share one line and are told apart by position alone. Int or Real
        // decides how each is spelled, so the two kinds cannot be gathered into separate loops
        // without changing the order.
        t.Int(p.icrust);
        t.Real(p.crustk);
        t.Int(p.irebot);
        t.Real(p.aef);
        t.Real(p.rich_eps);
        t.Int(p.maxiter_rich);
        t.Int(p.maxcycle_rich);
        t.Real(p.twl);
        t.Int(p.itbl);
        t.Real(p.botflx);
        t.Int(p.idrain);
        t.Real(p.drdep);
        t.Real(p.drspac);
        t.Real(p.drrad);
        t.Int(p.iugflw);
        t.Real(p.hydgrad);
        t.Int(p.hmin);
        t.Real(p.fieldCapacityHead);
        t.Int(p.wiltingHead);
        t.Line();
    }

    void Micropores()
    {
        t.Int(p.nmicp);
        t.Real(1.0f); // the engine expects 1 in place of the stored a
        t.Real(p.b);
        t.Line();
        for (int i = 0; i < p.HorizonCount(); ++i) {
            t.Real(p.micp[i]);
            t.Line();
        }
    }

    void Macropores()
    {
        t.Int(p.yesmac);
        t.Real(p.sfct);
        t.Real(p.xpresf);
        t.Line();
        t.Real(p.effwr);
        t.Real(p.effwc);
        t.Line();
        for (int i = 0; i < p.HorizonCount(); ++i) {
            for (int k = 0; k < 6; ++k)
                t.Real(p.mcpor[i][k]);
            t.Line();
        }
    }

    void EnergyBalance()
    {
        for (float v : {p.a0, p.aw, p.ac, p.ari, p.xw, p.fsun, p.coepan})
            t.Real(v);
        // The groups of reals and integers alternate because that is their order on the line,
        // which ends only after the last group.
        for (int v : {p.ihourly, p.iomber, p.ipenflux, p.soilResistance, p.waterStressMethod})
            t.Int(v);
        t.Real(p.plasticCover);
        for (float v : p.plasticProps)
            t.Real(v);
        t.Int(p.petMethod);
        for (float v : {p.kcInitial, p.kcMax, p.plasticProp6, p.plasticProp7})
            t.Real(v);
        t.Line();
    }

    void Residue()
    {
        for (float v : {p.rm, p.resage, p.residueCoverFactor, p.hr, p.rcn, p.ressai, p.resstht, p.resstmass,
                        p.residueCpRatio})
            t.Real(v);
        t.Line();
    }

    void AmmoniaRecovery()
    {
        t.Fmt("%d  %d  %d  %d ", p.nadly, p.nsdly, p.narec, p.nsrec);
        t.Real(p.worm);
        t.Line();
    }

    // Takes nothing from the records: two zeros are written whatever the scenario holds.
    void FixedLine()
    {
        t.Fmt("%f  ", 0.0);
        t.Fmt("%f \n", 0.0);
    }

    // Serves both rain (section 14) and irrigation water (section 15). conc must point to at least
    // ten values, which are split five to a line.
    void WaterChemistry(float ph, const float* conc)
    {
        t.Real(ph);
        t.Line();
        for (int k = 0; k < 5; ++k)
            t.Real(conc[k]);
        t.Line();
        for (int k = 5; k < 10; ++k)
            t.Real(conc[k]);
        t.Line();
    }

    void Pesticides()
    {
        t.Fmt("%d\n", p.npest);
        for (int i = 0; i < p.PesticideCount(); ++i) {
            // The name is passed as an argument and not as the format, so a percent sign in it is
            // printed as it stands.
            t.Fmt("%s", RecordText(p.pestName[i]).c_str());
            t.Line();
            t.Real(p.xmw[i]);
            t.Real(p.xkh[i]);
            t.Int(p.ipanc[i]);
            const int32_t codes[4] = {p.ipcode[i], p.ipcode2[i], p.ipcode3[i], p.ipcode4[i]};
            const float yields[4] = {p.dyield[i], p.dyield2[i], p.dyield3[i], p.dyield4[i]};
            // Four pairs are always written, which keeps the columns after them in place. Yields
            // of 0.5, 0, 0, 0 with codes 2, 7, 7, 7 give 2 with 0.5 and then three times -1 with
            // 0, so a code left beside a zero yield never reaches the engine.
            for (int d = 0; d < 4; ++d) {
                // No daughter is formed: the engine takes process -1 as none.
                t.Int(yields[d] == 0 ? -1 : codes[d]);
                t.Real(yields[d]);
            }
            t.Real(p.xkow[i]);
            t.Real(p.pbind[i]);
            t.Line();
            for (float v : {p.thetar[i], p.tmpr[i], p.ea[i], p.en[i], p.walkerb[i]})
                t.Real(v);
            t.Int(p.ipdep[i]);
            t.Real(p.vmax[i]);
            t.Line();
            for (float v : {p.pcoeff[i], p.ppower[i], p.rcoeff[i], p.rpower[i]})
                t.Real(v);
            t.Line();
            for (float v : {p.xpka[i], p.xpkb[i], p.freund[i], p.xkoc[i], p.catkoc[i], p.ankoc[i], p.refph[i], p.f[i],
                            p.rk2[i], p.rdif[i]})
                t.Real(v);
            t.Line();
        }
    }

    void HalfLives()
    {
        // One line of fourteen values for each pesticide. No number or name is written with it, so
        // the order has to stay that of Pesticides().
        for (int i = 0; i < p.PesticideCount(); ++i) {
            for (float v : {p.halff[i], p.halffp[i], p.halffb[i], p.halfr[i], p.halfrp[i], p.halfrb[i], p.halfssa[i],
                            p.halfssv[i], p.halfssp[i], p.halfssb[i], p.halfsa[i], p.halfsn[i], p.halfsb[i],
                            p.halfbd[i]})
                t.Real(v);
            t.Line();
        }
    }

    void Crops()
    {
        t.Fmt("%d\n", m.npl);
        for (int i = 0; i < m.CropCount(); ++i) {
            // The crop number is padded with zeros to four digits: 7 becomes "0007".
            t.Fmt("%04d  ", m.inxpl[i]);
            t.Fmt("%s\n", RecordText(m.cropName[i]).c_str());
        }
    }

    void CropParameters()
    {
        for (int i = 0; i < m.CropCount(); ++i) {
            for (float v : {m.cnup1[i], m.alpha[i], m.convla[i], m.clbase[i], m.sla3[i], m.sla4[i], m.rdx[i], m.rst[i],
                            m.sufndx[i], m.efflux[i], m.wsi[i]})
                t.Real(v);
            // These tables are indexed by parameter first and crop second, the reverse of arrays
            // such as soilpp.
            for (int r = 0; r < 5; ++r)
                t.Real(m.cropCanopyParams[r][i]);
            // Rows 3 and 5 are passed over on purpose of the format; a plain loop from 0 to 6
            // would push two more values into the line.
            for (int r : {0, 1, 2, 4, 6})
                t.Real(m.cropPhosphorusParams[r][i]);
            t.Line();
        }
    }

    // N is deduced from an array or from a braced list, so the number of values written always
    // matches what was passed. A bare pointer does not compile, which rules out a wrong length.
    template <std::size_t N>
    void Reals(const float (&values)[N])
    {
        for (float v : values)
            t.Real(v);
        t.Line();
    }

    void NutrientValues()
    {
        for (float v : {p.o2lim, p.effmax, p.effni, p.effden, p.denc, p.rpop[0], p.rpop[1], p.rpop[2]})
            t.Real(v);
        t.Line();
    }

    void Ratios()
    {
        // cn, cp and phosParams form a single line; the line end comes from Reals.
        for (float v : p.cn)
            t.Real(v);
        for (float v : p.cp)
            t.Real(v);
        Reals(p.phosParams);
    }

    void Plantings()
    {
        t.Fmt("%d\n", m.npgs);
        // Each planting takes three lines: planting, harvest timing and harvest details. Its date
        // is stored as day of year and year and, unlike those in DatedOperations, takes no what-if
        // shift.
        for (int i = 0; i < m.PlantingCount(); ++i) {
            int day = 0, month = 0;
            DayOfYearToMonthDay(m.pltday[i][0], &day, &month, m.pltday[i][1]);
            // The space flag in "% d" puts a blank where a minus sign would stand, so day 12 and
            // month 5 read "12   5".
            t.Fmt("%d  %d  % d  %d  ", m.npr[i], day, month, m.pltday[i][1]);
            t.Real(m.rowsp[i]);
            t.Fmt(" %d ", m.layndx[i]);
            t.Real(m.plden[i]);
            t.Fmt(" %d ", m.plform[i]);
            t.Real(m.transplantMaterial[i]);
            t.Fmt(" %d ", m.emergenceDays[i]);
            t.Real(m.sproutLength[i]);
            t.Fmt(" %d ", m.transplantAge[i]);
            t.Line();

            // Fifteen blanks indent the second and third line of a planting.
            t.Fmt("               %d ", m.ihtype[i]);
            t.Real(m.hstage[i]);
            t.Fmt(" %d ", m.ihch[i]);
            t.Real(m.hperc[i]);
            for (int k = 0; k < 3; ++k)
                t.Fmt("%d ", m.ihday[i][k]);
            t.Line();

            t.Text("               ");
            t.Real(m.stubht[i]);
            t.Real(m.hrveff[i]);
            t.Fmt(" %d", m.iharv[i]);
            t.Fmt(" %d", m.plantingSoilWater[i]);
            t.Fmt(" %d\n", m.plantingWindow[i]);
        }
    }

    // A list of dated operations: the stored count on its own line, then a
    // line an operation: what stands before its date (`head`), the date moved
    // by the shift, and what follows it (`tail`).
    template <class Head, class Tail>
    void DatedOperations(int32_t count, int rows, const int32_t* timing, const int32_t (*dates)[2], int shift,
                         const char* what, Head head, Tail tail)
    {
        // count is printed as stored, while rows limits the loop and so the array accesses. head
        // and tail get the row index and must not end the line, which is done here after tail.
        t.Fmt("%d\n", count);
        for (int i = 0; i < rows; ++i) {
            head(i);
            // Rows are numbered from 1 in messages, as in "the date of tillage 2".
            ApplicationDate(timing[i], dates[i], shift, std::string(what) + " " + std::to_string(i + 1));
            tail(i);
            t.Line();
        }
    }

    void Manure()
    {
        // Ammonium, waste and bedding each have their own percentage; the ratios and fractions
        // after them are written as stored, since scaling them too would change the composition of
        // the manure.
        DatedOperations(
            m.nappm, m.ManureCount(), m.iwmanr, m.imoff, s.shiftManure, "the date of manure application",
            [&](int i) { t.Fmt("%d  %d  ", m.impl[i], m.iwmanr[i]); },
            [&](int i) {
                t.Int(m.immeth[i]);
                t.Int(m.imtype[i]);
                t.Scaled(m.amnh4[i], s.pctManureAmmonium);
                t.Scaled(m.amow[i], s.pctManureWaste);
                t.Scaled(m.ambed[i], s.pctManureBedding);
                for (float v : {m.cnbed[i], m.cnmanr[i], m.fcmanr[i], m.Mantpper[i], m.Manweipper[i],
                                m.Manweopper[i], m.Manwcper[i]})
                    t.Real(v);
                t.Int(m.Mandecomp[i]);
            });
    }

    void Fertilizer()
    {
        DatedOperations(
            m.nappf, m.FertilizerCount(), m.iwfert, m.ifoff, s.shiftFertilizer, "the date of fertilizer application",
            [&](int i) { t.Fmt("%d  %d  ", m.ifpl[i], m.iwfert[i]); },
            [&](int i) {
                t.Int(m.ifmeth[i]);
                // Only the three nitrogen amounts are scaled. Fertp at the end of the line is
                // written as stored.
                t.Scaled(m.fno3in[i], s.pctFertNitrate);
                t.Scaled(m.fnh4in[i], s.pctFertAmmonium);
                t.Scaled(m.furein[i], s.pctFertUrea);
                t.Int(m.ibmpap[i]);
                t.Int(m.ibmpmd[i]);
                t.Int(m.idsplt[i]);
                t.Real(m.spltst[i]);
                t.Real(m.spltap[i]);
                t.Real(m.Fertp[i]);
            });
    }

    void FertilizerAdvisor()
    {
        t.Int(m.istate);
        for (float v : {m.ygoal, m.omadj, m.usamdp})
            t.Real(v);
        t.Int(m.isoyb);
        for (float v : {m.umiscc, m.soyyld, m.fmc, m.ygsf, m.bmpirr, m.bmptil})
            t.Real(v);
        t.Line();
    }

    void PesticideApplications()
    {
        DatedOperations(
            m.napp, m.PesticideAppCount(), m.iwpest, m.ipoff, s.shiftPesticide, "the date of pesticide application",
            [&](int i) { t.Fmt("%d  %d  %d  ", m.ippl[i], m.iapp[i], m.iwpest[i]); },
            [&](int i) {
                t.Int(m.ipmeth[i]);
                // iapp numbers the pesticides from 1 and the percentages are indexed from 0.
                // Pesticide 2 with an amount of 1.5 and pctPesticide[1] at 50 is written as 0.75.
                // The test also guards the index: any other number keeps its stored amount.
                if (m.iapp[i] >= 1 && m.iapp[i] <= 3)
                    t.Scaled(m.app[i], s.pctPesticide[m.iapp[i] - 1]);
                else
                    t.Real(m.app[i]);
                t.Real(m.pdr[i]);
            });
    }

    void Tillage()
    {
        // The shift of the date is the only what-if change here; depth and the other tillage
        // values stay as stored.
        DatedOperations(
            m.numtl, m.TillageCount(), m.iwtill, m.itoff, s.shiftTillage, "the date of tillage",
            [&](int i) { t.Fmt("%d %d ", m.itpl[i], m.iwtill[i]); },
            [&](int i) {
                t.Int(m.imp[i]);
                t.Real(m.udepth[i]);
                t.Real(m.tndx[i]);
                t.Int(m.itl[i]);
                t.Real(m.PManureMixCoeff[i]);
            });
    }

    void TileHeadGate()
    {
        // The banner is written here because the main loop skips the template's block for this
        // section. The gate dates take no shift.
        t.Text(TileHeadGateBanner());
        t.Fmt("%d\n", m.numthg);
        for (int i = 0; i < m.HeadGateCount(); ++i) {
            int day = 0, month = 0;
            DayOfYearToMonthDay(m.thgoff[i][0], &day, &month, m.thgoff[i][1]);
            t.Fmt("%d  %d  %d  ", day, month, m.thgoff[i][1]);
            t.Fmt("%d\n", m.thgdepth[i]);
        }
    }

    void Irrigation()
    {
        const int d = s.shiftIrrigation;
        const float q = s.pctIrrigation;
        t.Int(m.nappi);
        t.Int(m.depletedepth);
        t.Int(m.irrMaxFlag);
        for (float v : m.irrSettings)
            t.Real(v);
        t.Int(m.irrMovingSumYears);
        t.Int(m.irrTriggerOption);
        t.Line();
        for (int r = 0; r < m.IrrigationCount(); ++r) {
            // itoi and idoi are printed ahead of the blocks they select: IrrigationTiming branches
            // on the first and IrrigationAmounts on the second, so the line announces the layout
            // of what follows.
            t.Fmt("%d  %d  %d  %d ", m.iipl[r], m.irrtyp[r], m.itoi[r], m.idoi[r]);
            const std::string rule = IrrigationRuleName(m, r);
            ShiftedDate(m.irigdb[r], m.irigmb[r], m.irigyb[r], d, rule + ": the begin date");
            ShiftedDate(m.irigde[r], m.irigme[r], m.irigye[r], d, rule + ": the end date");
            t.Fmt("%d ", m.ndairr[r]);
            t.Real(m.doimax[r]);
            t.Real(m.rrate[r]);
            t.Line();
            // The date shift acts on the timing and the percentage on the amounts. The timing
            // block has to come first.
            IrrigationTiming(r, d);
            IrrigationAmounts(r, q);
        }
    }

    void IrrigationTiming(int r, int d)
    {
        // Writes the block that belongs to the rule's timing type. A type outside 1 to 6 writes
        // nothing, not even an empty line.
        switch (m.itoi[r]) {
        case 1: {
            // The shift is added to the length of the interval here: 7 days with a shift of 3
            // become 10.
            int interval = 0;
            if (!AddShift(m.irrint[r], d, interval))
                Refuse(IrrigationRuleName(m, r) + ": the interval moved by the date shift is out of range");
            t.Fmt("%d\n", interval);
            break;
        }
        case 2:
            t.Fmt("%d\n", m.noirr[r]);
            for (int k = 0; k < m.IrrigationDateCount(r); ++k) {
                int day = 0, month = 0, year = 0, n = 0;
                // Each listed date is a day of the year with its year and is moved separately. The
                // sum must succeed first, since the conversion reads n.
                if (!AddShift(m.jdoi[r][k][0], d, n) || !NormalizeDayOfYear(n, &day, &month, &year, m.jdoi[r][k][1]))
                    Refuse(IrrigationRuleName(m, r) + ": date " + std::to_string(k + 1) +
                           " moved by the date shift is not a date of the years " + std::to_string(kMinDateYear) +
                           "-" + std::to_string(kMaxDateYear));
                t.Fmt("%d  %d  %d\n", day, month, year);
            }
            break;
        case 3:
        case 4:
        case 5:
        case 6:
            // The count has its own line and all entries then share the next one. Type 6 adds two
            // more values to each entry; these lists take no shift.
            t.Fmt("%d\n", m.nmad[r]);
            for (int k = 0; k < m.TimingListCount(r); ++k) {
                t.Fmt(" %d  ", m.jmad[r][k]);
                t.Real(m.xmad[r][k]);
                if (m.itoi[r] == 6) {
                    t.Real(m.xmad2[r][k]);
                    t.Real(m.xmad3[r][k]);
                }
            }
            t.Line();
            break;
        default:
            break;
        }
    }

    void IrrigationAmounts(int r, float q)
    {
        // Only the amounts of types 1 and 2 are scaled: a fixed amount of 5 at 80 percent is
        // written as 4. The lists of types 3 to 6 go out as stored, and type 6 adds one value to
        // each entry, where timing type 6 adds two.
        switch (m.idoi[r]) {
        case 1:
            t.Scaled(m.fdoi[r], q);
            t.Line();
            break;
        case 2:
            t.Fmt("%d\n", m.nvdoi[r]);
            for (int k = 0; k < m.AmountValueCount(r); ++k)
                t.Scaled(m.vdoi[r][k], q);
            t.Line();
            break;
        case 3:
        case 4:
        case 5:
        case 6:
            t.Fmt("%d\n", m.nku[r]);
            for (int k = 0; k < m.AmountListCount(r); ++k) {
                t.Fmt(" %d  ", m.jku[r][k]);
                t.Real(m.xku[r][k]);
                if (m.idoi[r] == 6)
                    t.Real(m.xku2[r][k]);
            }
            t.Line();
            break;
        default:
            break;
        }
    }

    void IrrigationMaximums()
    {
        t.Text(IrrigationMaxBanner());
        // Each row starts with a line end instead of finishing with one. The Line() after the loop
        // therefore closes the last row, or the count itself when there are no rows.
        t.Fmt("%d", m.irrMaxCount);
        for (int r = 0; r < m.IrrMaxRows(); ++r) {
            t.Line();
            // Column 0 holds the year as a real and is written as an integer; columns 1 to 12 are
            // the months.
            t.Fmt(" %d ", WholeNumber(m.irrMaxTable[r][0], "the year of row " + std::to_string(r + 1) +
                                                                  " of the monthly irrigation maximums"));
            for (int k = 1; k < 13; ++k)
                t.Real(m.irrMaxTable[r][k]);
        }
        t.Line();
    }
};

std::string TemplateError(const std::string& where, int section)
{
    return where + "\nThe template \"qvdatcomments.dat\" has no comment block for section " +
           std::to_string(section) + ";\n\"newout.dat\" was not written.";
}

} // namespace

std::string IrrigationMaxBanner()
{
    // The count given to Banner has to change with this array. An entry that is exactly "=" gets
    // the trailing tabs; with anything added to it, Banner would leave it bare.
    static const char* const lines[] = {
        "=     Application control parameters",
        "=",
        "= REC  NO.     DESCRIPTION",
        "= --------     -----------",
        "=     1        number of applications",
        "=     2.1      year of limit                                      [yyyy]",
        "=     2.2...13 monthly water limit Jan Feb Mar Apr May ... December [cm]",
        "=",
        "=     3...   repeat record 2 for each application.",
    };
    return Banner("==     I R R I G A T I O N     M O N T H L Y     M A X I M U M S      ==", lines, 9);
}

// Stands in for the template's own block of section 33 and follows the same nine-line pattern as
// IrrigationMaxBanner.
std::string TileHeadGateBanner()
{
    static const char* const lines[] = {
        "=     Application control parameters",
        "=",
        "= REC  NO.   DESCRIPTION",
        "= --------   -----------",
        "=     1      number of applications",
        "=     2.1    date for tile head gate height adjustment      [dd mm yyyy]",
        "=     2.2    head gate height                                       [cm]",
        "=",
        "=     3...   repeat record 2 for each application.",
    };
    return Banner("==            T I L E H E A D G A T E      M A N A G E M E N T        ==", lines, 9);
}

// On failure out is left untouched, but site may already be changed by the layering and tmpl has
// moved on. A second call therefore needs a template that is back at its first block.
EngineFileResult BuildEngineInputText(CMasterp& site, const CMasterm& man, const CMasters& settings,
                                      CommentTemplate& tmpl, std::string& out)
{
    std::string text;
    // The writer keeps a reference to text, the same string that CopyComment appends to below.
    // That is how comments and data interleave.
    Sections w{site, man, settings, EngineText(text), {}};
    for (int section = 1; section <= 34; ++section) {
        w.t.section = section;
        // Section 1 uses the block the template already stands on; each later section first moves
        // to the next one.
        if (section > 1 && !tmpl.tonextcomment())
            return {false, TemplateError("Error Reading File In tonextcomment!", section)};
        if (section == 33) {
            // The head-gate block is the engine's fixed banner, not the template's.
            tmpl.SkipComment();
        } else if (!tmpl.CopyComment(text)) {
            return {false, TemplateError("Error Reading File In CopyComment!", section)};
        }
        // The case number is also the position of the block in the template. Inserting or
        // reordering a section means changing both together.
        switch (section) {
        case 1: w.Site(); break;
        case 2: w.HorizonDepths(); break;
        case 3: w.NumericalLayers(); break;
        case 4: w.PhysicalProperties(); break;
        case 5: w.HydraulicProperties(); break;
        case 6: w.HeatProperties(); break;
        case 7: w.HydraulicControl(); break;
        case 8: w.Micropores(); break;
        case 9: w.Macropores(); break;
        case 10: w.EnergyBalance(); break;
        case 11: w.Residue(); break;
        case 12: w.AmmoniaRecovery(); break;
        case 13: w.FixedLine(); break;
        case 14: w.WaterChemistry(site.rainPh, site.rac); break;
        case 15: w.WaterChemistry(site.irrPh, site.rrc); break;
        case 16: w.Pesticides(); break;
        case 17: w.HalfLives(); break;
        case 18: w.Crops(); break;
        case 19: w.CropParameters(); break;
        case 20: w.Reals({site.r14, site.r23, site.r34, site.r43, site.r45, site.r53}); break;
        case 21: w.NutrientValues(); break;
        case 22: w.Reals({site.adcay, site.anit, site.adenit, site.aurea, site.methane, site.nitfrn2o}); break;
        case 23: w.Reals(site.adcayv); break;
        case 24: w.Reals(site.adeath); break;
        case 25: w.Reals(site.xkp); break;
        case 26: w.Ratios(); break;
        case 27: w.Plantings(); break;
        case 28: w.Manure(); break;
        case 29: w.Fertilizer(); break;
        case 30: w.FertilizerAdvisor(); break;
        case 31: w.PesticideApplications(); break;
        case 32: w.Tillage(); break;
        case 33: w.TileHeadGate(); break;
        case 34: w.Irrigation(); break;
        }
    }
    // There is no template block for this part, but it needs its own number, or a bad value in the
    // maximums would be blamed on section 34.
    w.t.section = 35;
    if (man.irrMaxFlag == 1)
        w.IrrigationMaximums();
    // A refused field takes precedence because its message names the field, while this one can
    // name only the section.
    if (w.problem.empty() && w.t.nonFiniteSection > 0)
        w.problem = "section " + std::to_string(w.t.nonFiniteSection) + " holds a value that is not a finite number";
    if (!w.problem.empty())
        return {false, "\"newout.dat\" was not written: " + w.problem + "."};
    // The first point at which the caller's string changes, and it is appended to, not replaced.
    out += text;
    return {};
}

namespace {

// The store image of one record, which must exist: a missing image would
// write the engine an input made of zeros.
template <class Record>
EngineFileResult ReadStore(Record& rec, const std::string& scenarioDir, int index)
{
    // The type of rec decides what is loaded. index serves only to name the file in the message,
    // so the caller must pass the one that belongs to that type.
    const StoreResult r = LoadStore(rec, scenarioDir);
    if (!r.ok)
        return {false, r.message};
    if (r.count == 0)
        return {false, "Can't read " + StorePath(scenarioDir, index)};
    return {};
}

} // namespace

EngineFileResult WriteEngineInputFiles(const std::string& scenarioDir, const std::string& startupDir)
{
    std::vector<std::string> lines;
    const std::string templatePath = nivor::ResolvePathNoCase(nivor::JoinPath(startupDir, "qvdatcomments.dat"));
    if (!nivor::ReadTextLines(templatePath, lines).ok)
        return {false, "Can't Open qvdatcomments.dat"};

    // Working copies: the layering that changes *site is not stored back here.
    auto site = std::make_unique<CMasterp>();
    auto man = std::make_unique<CMasterm>();
    auto settings = std::make_unique<CMasters>();
    // The braced list performs all three reads before the loop looks at any result. The first
    // failure in list order is the one returned.
    for (EngineFileResult r : {ReadStore(*site, scenarioDir, 0), ReadStore(*man, scenarioDir, 2),
                               ReadStore(*settings, scenarioDir, 4)})
        if (!r.ok)
            return r;

    CommentTemplate tmpl(std::move(lines));
    std::string text;
    EngineFileResult built = BuildEngineInputText(*site, *man, *settings, tmpl, text);
    if (!built.ok)
        return built;

    // Reached only with a complete text, so a refused scenario leaves an earlier "newout.dat" as
    // it was.
    const nivor::FileResult written =
        nivor::WriteFileAtomic(nivor::ResolvePathNoCase(nivor::JoinPath(scenarioDir, "newout.dat")), text);
    if (!written.ok)
        return {false, "Can't open newout.dat\n" + written.error};
    // Its result becomes the result of the whole call. When it fails, the new "newout.dat" is
    // already in place.
    return WriteInitialStateFile(site->nhor, site->npest, scenarioDir, startupDir);
}

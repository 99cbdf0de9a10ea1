/*
 * Reads the crop database text into tables with one slot per crop of the rotation, and writes such
 * tables out as named parameters. The text holds a crop count, a list of ids and 18 sections with
 * a row per listed crop; the rows are matched to the crops by position alone. A cursor walks the
 * lines from the top, ReadCropIds decides which crops are kept, and ReadSection stores their rows
 * in the same slot order. The first problem ends the read and is reported with the file name and
 * the cursor's line.
 */
#include "export/cropkeys.h"

#include "export/paramsetwriter.h"
#include "shared/checkednumbers.h"
#include "shared/fileio.h"
#include "shared/strformat.h"

#include <cmath>
#include <vector>

namespace nivor {

namespace {

// A run of separators counts as one, so "1,,2" gives two tokens, not three. An empty field
// therefore moves the values after it one column to the left.
std::vector<std::string> Tokens(const std::string& line)
{
    std::vector<std::string> out;
    std::string cur;
    for (char c : line) {
        if (c == '\t' || c == ',' || c == ' ' || c == '\r' || c == '\n') {
            if (!cur.empty())
                out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty())
        out.push_back(cur);
    return out;
}

// The sign has to be the very first character; with a blank before it the line is taken as data.
bool IsComment(const std::string& line) { return !line.empty() && line[0] == '='; }
bool IsBlank(const std::string& line) { return Trim(line).empty(); }

// The number of values a row needs, indexed by section, with entry 0 as filler. The largest, 13,
// is also the size of the buffer v, so a wider section needs both changed.
constexpr int kColumns[19] = {0, 5, 7, 7, 3, 2, 2, 4, 4, 3, 6, 3, 9, 3, 5, 6, 5, 5, 13};

// The lines of the file and the line being read (0-based).
struct Cursor {
    const std::vector<std::string>& lines;
    std::size_t at = 0;

    // Called before the crop count and at the head of a section, not between rows, so a comment or
    // blank line among the rows counts as the row of a crop.
    void SkipComments()
    {
        while (at < lines.size() && (IsComment(lines[at]) || IsBlank(lines[at])))
            ++at;
    }
};

// An empty text, or what is wrong with the cursor's line.
using Problem = std::string;

// The list of crop ids: which rows of each section belong to the rotation,
// and the id of each kept slot.
Problem ReadCropIds(Cursor& c, int n, int npl, const int* inxpl, std::vector<bool>& kept, CropTables& t)
{
    // Slots are given out in file order, not in rotation order. With ids 7, 12 and 30 in the file
    // and a rotation of 30 and 7, rows 0 and 2 are kept, 7 goes to slot 0 and 30 to slot 1.
    int keptCount = 0;
    for (int i = 0; i < n; ++i, ++c.at) {
        if (c.at >= c.lines.size())
            return StrFormat("the line of crop %d of %d is missing", i + 1, n);
        int id = 0;
        if (ParseLeadingInt(c.lines[c.at], id) != NumberStatus::Ok)
            return "expected a crop id, found \"" + Trim(c.lines[c.at]) + "\"";
        // An entry of 9999 in inxpl matches nothing, not even a crop with that id.
        for (int k = 0; k < npl; ++k)
            if (inxpl[k] != 9999 && inxpl[k] == id)
                kept[i] = true;
        if (!kept[i])
            continue;
        // Tested before the store, so irtype is not written past its last slot.
        if (keptCount == CropTables::kSlots)
            return "more than 10 crops of the rotation";
        t.irtype[keptCount++] = id;
    }
    return {};
}

// The values of one row: floats in v, the integer columns (two in section
// 2, the first in section 15) in iv.
Problem ParseRow(const std::string& line, int section, float (&v)[13], int (&iv)[2])
{
    const std::vector<std::string> tok = Tokens(line);
    const int need = kColumns[section];
    // A longer row is accepted and its extra tokens are ignored.
    if (static_cast<int>(tok.size()) < need)
        return StrFormat("section %d needs %d values, found %zu", section, need, tok.size());
    for (int c = 0; c < need; ++c) {
        // Columns count from 0 here. A float keeps its column as its index in v, so in section 15
        // the floats are v[1] to v[5] and v[0] stays as the caller set it.
        const bool isInt = (section == 2 && (c == 5 || c == 6)) || (section == 15 && c == 0);
        NumberStatus st;
        if (isInt) {
            int x = 0;
            st = ParseInt(tok[c], x);
            if (st == NumberStatus::Ok)
                iv[section == 2 ? c - 5 : 0] = x;
        } else {
            st = ParseFloat(tok[c], v[c]);
        }
        if (st != NumberStatus::Ok)
            return StrFormat("value %d of section %d: ", c + 1, section) + DescribeNumberProblem(st, tok[c]);
    }
    return {};
}

// Section 1: diameter, height and biomass of the canopy, and its shape.
Problem StoreCanopy(const float (&v)[13], int s, CropTables& t)
{
    t.pldiam[s] = v[0];
    t.plhght[s] = v[1];
    // One value shared by all slots, so the last kept row of the section decides it.
    t.phfbio = v[2];
    t.plbio[s] = v[3];
    t.tot4wt[s] = v[4];
    if (v[2] == 0.0f)
        return "the biomass at half height is 0";
    // A height of 100 and a half-height biomass of 20 give 2 * 100 * 0.6931 / 400 = 0.3466. The
    // zero test above protects the division.
    t.plalfa[s] = static_cast<float>(-2.0 * v[1] * std::log(0.5) / (static_cast<double>(v[2]) * v[2]));
    return {};
}

// Section 12: the nine stage-transition probabilities of the 7 x 7 matrix.
void StoreTransitions(const float (&v)[13], int s, CropTables& t)
{
    // Row and column pairs counted from 1. The matrix is stored row by row, so {2, 3} lands at 1 *
    // 7 + 2 = 9 and {6, 7} at 5 * 7 + 6 = 41.
    static const int cells[9][2] = {{2, 2}, {2, 3}, {3, 3}, {3, 4}, {4, 4}, {4, 5}, {5, 5}, {5, 6}, {6, 7}};
    for (int c = 0; c < 9; ++c)
        t.prb[s][(cells[c][0] - 1) * 7 + cells[c][1] - 1] = v[c];
}

// Section 17: the durations of the stages, turned into development rates
// with the stage ends of section 16.
Problem StoreDevelopmentRates(const float (&v)[13], int s, CropTables& t)
{
    for (int c = 0; c < 4; ++c)
        if (v[c] == 0.0f)
            return StrFormat("value %d of section 17 is 0, a divisor", c + 1);
    // Section 16 must already be stored for this slot, which the ascending order of the sections
    // ensures. Stage ends of 0.1 and 0.3 with durations of 10 and 40 give rates of 0.1 / 10 = 0.01
    // and 0.2 / 40 = 0.005.
    const float* e = t.stend[s];
    t.devrat[s][0] = e[0] / v[0];
    t.devrat[s][1] = (e[1] - e[0]) / v[1];
    t.devrat[s][2] = (e[2] - e[1]) / v[2];
    t.devrat[s][3] = (e[3] - e[2]) / v[3];
    // Taken over as it stands and not divided by, which is why the zero test stops at the fourth
    // value.
    t.devrat[s][4] = v[4];
    // The last rate needs no column of its own: a fifth stage end of 0.85 gives 0.15 / 30 = 0.005.
    t.devrat[s][5] = (1.0f - e[4]) / 30.0f;
    return {};
}

// The columns each section copies as read into one per-slot field, in
// column order; what a section reads otherwise is in StoreRow.
using Column = float (CropTables::*)[CropTables::kSlots];
using C = CropTables;
// Indexed by section; the position in a list is the column read, so the order matters. Sections 1,
// 12 and 15 to 17 are empty because StoreRow handles all their values, and it also completes
// sections 2 and 4.
const std::vector<Column> kPlainColumns[19] = {
    {},
    {},
    {&C::pmaxn, &C::pnred, &C::pmnnit, &C::cnup2, &C::effn},
    {&C::alnlw, &C::alnavl, &C::stnlw, &C::stnavl, &C::rtnlw, &C::prnlw, &C::pgntgt},
    {&C::beta, &C::pmax, &C::cank},
    {&C::drotol, &C::hfmax},
    {&C::rq10, &C::r20},
    {&C::pltmxt, &C::pltmnt, &C::pltopt, &C::cnst},
    {&C::ratrsx, &C::ratrsn, &C::ratls, &C::ptlamx},
    {&C::cvlbio, &C::sla1, &C::sla2},
    {&C::gitemp, &C::giwat, &C::grmrat, &C::sdtmgm, &C::alnger, &C::stnger},
    {&C::sdamax, &C::sdwmax, &C::sfreez},
    {},
    {&C::ahldg, &C::pcldg, &C::wdldg},
    {&C::bgseed, &C::dtseed, &C::sdsvrt, &C::pgdvrt, &C::sddvrt},
    {},
    {},
    {},
    {&C::gsr, &C::lwm, &C::lws, &C::wcg, &C::tbs, &C::top, &C::gmn, &C::caa, &C::cax, &C::ala, &C::alx, &C::wcp,
     &C::rdr},
};

// One row of `section` into slot s.
Problem StoreRow(int section, const float (&v)[13], const int (&iv)[2], int s, CropTables& t)
{
    const std::vector<Column>& plain = kPlainColumns[section];
    for (std::size_t c = 0; c < plain.size(); ++c)
        (t.*plain[c])[s] = v[c];
    switch (section) {
    case 1: return StoreCanopy(v, s, t);
    case 2:
        t.ipltyp[s] = iv[0];
        t.vrnlz[s] = iv[1];
        break;
    // Replaces the raw value that the plain copy has just stored: 60 becomes 60 / 1000000 * 3600 =
    // 0.216.
    case 4: t.pmax[s] = v[1] / 1000000.0f * 3600.0f; break;
    case 12: StoreTransitions(v, s, t); break;
    case 15:
        t.gddflg[s] = iv[0];
        for (int c = 0; c < 5; ++c)
            t.gsgdd[s][c] = v[1 + c];
        break;
    case 16:
        for (int c = 0; c < 5; ++c)
            t.stend[s][c] = v[c];
        break;
    case 17: return StoreDevelopmentRates(v, s, t);
    default: break;
    }
    return {};
}

// One section: a row for every crop of the list, the kept ones stored.
Problem ReadSection(Cursor& c, int section, const std::vector<bool>& kept, CropTables& t)
{
    c.SkipComments();
    // A row fills nine of the 49 cells, so the matrices of all slots are set to zero first.
    if (section == 12)
        for (auto& m : t.prb)
            for (float& v : m)
                v = 0;
    // Advances for kept rows only, as in ReadCropIds, so a slot means the same crop in all
    // sections.
    int slot = 0;
    for (std::size_t i = 0; i < kept.size(); ++i, ++c.at) {
        if (c.at >= c.lines.size())
            return StrFormat("section %d: the row of crop %zu is missing", section, i + 1);
        // Rows of other crops are passed over without parsing, so a bad number in them does not
        // stop the read.
        if (!kept[i])
            continue;
        float v[13] = {};
        int iv[2] = {};
        Problem p = ParseRow(c.lines[c.at], section, v, iv);
        if (p.empty())
            p = StoreRow(section, v, iv, slot++, t);
        // Returning here skips the step to the next line, which leaves the cursor on the faulty
        // row for the message.
        if (!p.empty())
            return p;
    }
    return {};
}

} // namespace

CropReadResult ReadCropDatabase(const std::string& text, const std::string& fileName, int npl, const int* inxpl,
                                CropTables& t)
{
    // Drops whatever t held before. After a failure it may be partly filled, so the caller has to
    // look at ok first.
    t = CropTables{};
    CropReadResult r;
    const std::vector<std::string> lines = SplitLines(text);
    Cursor c{lines};
    auto fail = [&](const std::string& what) {
        r.ok = false;
        // The cursor counts lines from 0, the message from 1.
        r.error = StrFormat("%s:%zu: %s", fileName.c_str(), c.at + 1, what.c_str());
        return r;
    };
    c.SkipComments();
    if (c.at >= lines.size())
        return fail("the number of crops is missing");
    int n = 0;
    const NumberStatus st = ParseLeadingInt(lines[c.at], n);
    // The upper limit keeps a damaged count from asking for a huge kept list below.
    if (st != NumberStatus::Ok || n < 0 || n > 100000)
        return fail("expected the number of crops, found \"" + Trim(lines[c.at]) + "\"");
    // This can pass the end of a short text; the readers test the position before they use a line.
    c.at += 2; // the count and the separator line

    std::vector<bool> kept(n, false);
    Problem p = ReadCropIds(c, n, npl, inxpl, kept, t);
    for (int section = 1; p.empty() && section <= 18; ++section)
        p = ReadSection(c, section, kept, t);
    if (!p.empty())
        return fail(p);
    return r;
}

// The per-slot arrays are written with their first count entries, so count must not exceed kSlots.
// The four tables at the end do not depend on it: they give one array per slot, filled or not,
// under a repeated key.
void WriteCropParams(int count, const CropTables& t, ParamSetWriter& w)
{
    auto F = [&](const char* key, const float* v) { w.FloatArray(key, v, count); };
    auto I = [&](const char* key, const int* v) { w.IntArray(key, v, count); };
    F("pldiam", t.pldiam);
    I("irtype", t.irtype);
    F("plhght", t.plhght);
    w.Float("phfbio", t.phfbio);
    F("plbio", t.plbio);
    F("tot4wt", t.tot4wt);
    F("plalfa", t.plalfa);
    F("pmaxn", t.pmaxn);
    F("pnred", t.pnred);
    F("pmnnit", t.pmnnit);
    F("cnup2", t.cnup2);
    F("effn", t.effn);
    I("ipltyp", t.ipltyp);
    I("vrnlz", t.vrnlz);
    F("alnlw", t.alnlw);
    F("alnavl", t.alnavl);
    F("stnlw", t.stnlw);
    F("stnavl", t.stnavl);
    F("rtnlw", t.rtnlw);
    F("prnlw", t.prnlw);
    F("pgntgt", t.pgntgt);
    F("beta", t.beta);
    F("pmax", t.pmax);
    F("cank", t.cank);
    F("drotol", t.drotol);
    F("hfmax", t.hfmax);
    F("rq10", t.rq10);
    F("r20", t.r20);
    F("pltmxt", t.pltmxt);
    F("pltmnt", t.pltmnt);
    F("pltopt", t.pltopt);
    F("cnst", t.cnst);
    F("ratrsx", t.ratrsx);
    F("ratrsn", t.ratrsn);
    F("ratls", t.ratls);
    F("ptlamx", t.ptlamx);
    F("cvlbio", t.cvlbio);
    F("sla1", t.sla1);
    F("sla2", t.sla2);
    F("gitemp", t.gitemp);
    F("giwat", t.giwat);
    F("grmrat", t.grmrat);
    F("sdtmgm", t.sdtmgm);
    F("alnger", t.alnger);
    F("stnger", t.stnger);
    F("sdamax", t.sdamax);
    F("sdwmax", t.sdwmax);
    F("sfreez", t.sfreez);
    F("gsr", t.gsr);
    F("lwm", t.lwm);
    F("lws", t.lws);
    F("wcg", t.wcg);
    F("tbs", t.tbs);
    F("top", t.top);
    F("gmn", t.gmn);
    F("caa", t.caa);
    F("cax", t.cax);
    F("ala", t.ala);
    F("alx", t.alx);
    F("wcp", t.wcp);
    F("rdr", t.rdr);
    F("ahldg", t.ahldg);
    F("pcldg", t.pcldg);
    F("wdldg", t.wdldg);
    F("bgseed", t.bgseed);
    F("dtseed", t.dtseed);
    F("sdsvrt", t.sdsvrt);
    F("pgdvrt", t.pgdvrt);
    F("sddvrt", t.sddvrt);
    I("gddflg", t.gddflg);
    for (const auto& row : t.gsgdd)
        w.FloatArray("gsgdd", row, 5);
    for (const auto& row : t.stend)
        w.FloatArray("stend", row, 5);
    for (const auto& row : t.devrat)
        w.FloatArray("devrat", row, 6);
    // All 49 cells go out in the row-by-row layout that StoreTransitions fills.
    for (const auto& m : t.prb)
        w.FloatArray("prb", m, 49);
}

} // namespace nivor

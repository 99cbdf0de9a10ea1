#ifndef EXPORT_CROPKEYS_H
#define EXPORT_CROPKEYS_H

// The generic crop model's keys of the crops a rotation uses, picked out of
// the scenario's "plgen.dat":
//
//   = comment lines
//   N                       <- number of crops
//   (one line, skipped)
//   N lines, each starting with a crop's integer id
//   18 sections: comment lines starting with "=", then N rows of values
//   separated by tabs, commas or blanks, one per crop in the id order
//
// Kept crops fill the tables slot by slot in the order of the file.

#include <string>

namespace nivor {

class ParamSetWriter;

struct CropTables {
    static constexpr int kSlots = 10;
    float pldiam[kSlots] = {}, plhght[kSlots] = {}, phfbio = 0, plbio[kSlots] = {}, tot4wt[kSlots] = {},
          plalfa[kSlots] = {};
    float pmaxn[kSlots] = {}, pnred[kSlots] = {}, pmnnit[kSlots] = {}, cnup2[kSlots] = {}, effn[kSlots] = {};
    int irtype[kSlots] = {}, ipltyp[kSlots] = {}, vrnlz[kSlots] = {}, gddflg[kSlots] = {};
    float alnlw[kSlots] = {}, alnavl[kSlots] = {}, stnlw[kSlots] = {}, stnavl[kSlots] = {}, rtnlw[kSlots] = {},
          prnlw[kSlots] = {}, pgntgt[kSlots] = {};
    float beta[kSlots] = {}, pmax[kSlots] = {}, cank[kSlots] = {};
    float drotol[kSlots] = {}, hfmax[kSlots] = {};
    float rq10[kSlots] = {}, r20[kSlots] = {};
    float pltmxt[kSlots] = {}, pltmnt[kSlots] = {}, pltopt[kSlots] = {}, cnst[kSlots] = {};
    float ratrsx[kSlots] = {}, ratrsn[kSlots] = {}, ratls[kSlots] = {}, ptlamx[kSlots] = {};
    float cvlbio[kSlots] = {}, sla1[kSlots] = {}, sla2[kSlots] = {};
    float gitemp[kSlots] = {}, giwat[kSlots] = {}, grmrat[kSlots] = {}, sdtmgm[kSlots] = {}, alnger[kSlots] = {},
          stnger[kSlots] = {};
    float sdamax[kSlots] = {}, sdwmax[kSlots] = {}, sfreez[kSlots] = {};
    float prb[kSlots][49] = {};
    float ahldg[kSlots] = {}, pcldg[kSlots] = {}, wdldg[kSlots] = {};
    float bgseed[kSlots] = {}, dtseed[kSlots] = {}, sdsvrt[kSlots] = {}, pgdvrt[kSlots] = {}, sddvrt[kSlots] = {};
    float gsgdd[kSlots][5] = {};
    float stend[kSlots][5] = {};
    float devrat[kSlots][6] = {};
    float gsr[kSlots] = {}, lwm[kSlots] = {}, lws[kSlots] = {}, wcg[kSlots] = {}, tbs[kSlots] = {}, top[kSlots] = {},
          gmn[kSlots] = {}, caa[kSlots] = {}, cax[kSlots] = {}, ala[kSlots] = {}, alx[kSlots] = {}, wcp[kSlots] = {},
          rdr[kSlots] = {};
};

struct CropReadResult {
    bool ok = true;
    std::string error; // "plgen.dat:line: what"
};

// Fills `tables` from the text of "plgen.dat" for the first `npl` rotation
// ids of `inxpl` (9999 marks an empty place). `fileName` names the file in
// messages. More than 10 kept crops, a row
// short of its section's values or a value that would divide by zero is refused.
CropReadResult ReadCropDatabase(const std::string& text, const std::string& fileName, int npl, const int* inxpl,
                                CropTables& tables);

// The 74 crop keys; `count` is the number of rotation crops whose id is not 9999.
void WriteCropParams(int count, const CropTables& tables, ParamSetWriter& w);

} // namespace nivor

#endif

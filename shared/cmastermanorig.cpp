/*
 * Turns a management record with five crop slots into one with ten, working only in memory. Raw
 * bytes are laid over a zeroed CMasterManOrig, which is then copied member by member into the
 * target; a caller that already holds the struct can start at that second step. Two templates do
 * the array copies and let the compiler check that both sides fit. The target is cleared first, so
 * what is not copied stays zero, except its reserved word.
 */
#include "shared/cmastermanorig.h"

#include "shared/cmasterm.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// Whole lists: the old and new arrays have the same shape.
template <typename T, std::size_t N>
void CopyArray(const T (&from)[N], T (&to)[N])
{
    // Arrays passed by reference keep sizeof at the full array. For a two-dimensional list T is a
    // whole row: vdoi gives T = float[100], N = 200 and 80000 bytes, and a target with another row
    // length does not compile.
    std::memcpy(to, from, sizeof from);
}

// Per-crop values: the old layout has five crop slots, the new one ten.
template <typename T, std::size_t N, std::size_t M>
void CopySlots(const T (&from)[N], T (&to)[M])
{
    // Rejects a list of 200 passed here by mistake. Only target entries 0 to 4 are written; 5 to 9
    // keep what they held.
    static_assert(N == 5 && M == 10);
    std::copy(from, from + N, to);
}

} // namespace

void ConvertMasterManOrig(const CMasterManOrig& o, CMasterm& m)
{
    const int32_t reserved = m.reservedWord;
    // Has to run before the copies, because it is what leaves crop slots 5 to 9 at zero. The
    // reserved word that survives is the target's own, not the one in o.
    std::memset(&m, 0, sizeof m);
    m.reservedWord = reserved;

    CopySlots(o.cnup1, m.cnup1);
    CopySlots(o.alpha, m.alpha);
    CopySlots(o.convla, m.convla);
    CopySlots(o.clbase, m.clbase);
    CopySlots(o.sla3, m.sla3);
    CopySlots(o.sla4, m.sla4);
    CopySlots(o.rdx, m.rdx);
    CopySlots(o.rst, m.rst);
    CopySlots(o.sufndx, m.sufndx);
    CopySlots(o.efflux, m.efflux);
    CopyArray(o.plden, m.plden);
    CopyArray(o.rowsp, m.rowsp);
    CopyArray(o.hstage, m.hstage);
    CopyArray(o.hperc, m.hperc);
    CopyArray(o.hrveff, m.hrveff);
    CopyArray(o.stubht, m.stubht);
    CopyArray(o.Fertp, m.Fertp);
    CopyArray(o.amnh4, m.amnh4);
    CopyArray(o.amow, m.amow);
    CopyArray(o.ambed, m.ambed);
    CopyArray(o.cnbed, m.cnbed);
    CopyArray(o.fcmanr, m.fcmanr);
    CopyArray(o.cnmanr, m.cnmanr);
    CopyArray(o.fnh4in, m.fnh4in);
    CopyArray(o.fno3in, m.fno3in);
    CopyArray(o.furein, m.furein);
    CopyArray(o.spltst, m.spltst);
    CopyArray(o.spltap, m.spltap);
    m.ygoal = o.ygoal;
    m.omadj = o.omadj;
    m.usamdp = o.usamdp;
    m.umiscc = o.umiscc;
    m.soyyld = o.soyyld;
    m.fmc = o.fmc;
    m.ygsf = o.ygsf;
    m.bmpirr = o.bmpirr;
    m.bmptil = o.bmptil;
    CopyArray(o.app, m.app);
    CopyArray(o.pdr, m.pdr);
    CopyArray(o.tndx, m.tndx);
    CopyArray(o.udepth, m.udepth);
    CopyArray(o.doimax, m.doimax);
    CopyArray(o.fdoi, m.fdoi);
    CopyArray(o.vdoi, m.vdoi);
    CopyArray(o.xku, m.xku);
    CopyArray(o.xmad, m.xmad);
    CopyArray(o.rrate, m.rrate);
    CopyArray(o.Mantpper, m.Mantpper);
    CopyArray(o.Manweipper, m.Manweipper);
    CopyArray(o.Manweopper, m.Manweopper);
    CopyArray(o.Manwcper, m.Manwcper);
    CopyArray(o.PManureMixCoeff, m.PManureMixCoeff);
    CopyArray(o.xku2, m.xku2);
    CopyArray(o.xmad2, m.xmad2);
    CopyArray(o.xmad3, m.xmad3);
    m.npl = o.npl;
    // The only integer list held per crop slot, hence the widening copy among lists that keep
    // their shape.
    CopySlots(o.inxpl, m.inxpl);
    m.npgs = o.npgs;
    CopyArray(o.npr, m.npr);
    CopyArray(o.layndx, m.layndx);
    CopyArray(o.ihtype, m.ihtype);
    CopyArray(o.ihday, m.ihday);
    CopyArray(o.iharv, m.iharv);
    CopyArray(o.ihch, m.ihch);
    CopyArray(o.pltday, m.pltday);
    m.nappm = o.nappm;
    CopyArray(o.iwmanr, m.iwmanr);
    CopyArray(o.imoff, m.imoff);
    CopyArray(o.immeth, m.immeth);
    CopyArray(o.imtype, m.imtype);
    CopyArray(o.impl, m.impl);
    m.nappf = o.nappf;
    CopyArray(o.ifoff, m.ifoff);
    CopyArray(o.ifmeth, m.ifmeth);
    CopyArray(o.iwfert, m.iwfert);
    CopyArray(o.ibmpap, m.ibmpap);
    CopyArray(o.ibmpmd, m.ibmpmd);
    CopyArray(o.idsplt, m.idsplt);
    CopyArray(o.ifpl, m.ifpl);
    m.istate = o.istate;
    m.isoyb = o.isoyb;
    m.napp = o.napp;
    CopyArray(o.iapp, m.iapp);
    CopyArray(o.ipoff, m.ipoff);
    CopyArray(o.iwpest, m.iwpest);
    CopyArray(o.ipmeth, m.ipmeth);
    CopyArray(o.ippl, m.ippl);
    CopyArray(o.imp, m.imp);
    CopyArray(o.itl, m.itl);
    CopyArray(o.itoff, m.itoff);
    CopyArray(o.iwtill, m.iwtill);
    m.numtl = o.numtl;
    CopyArray(o.itpl, m.itpl);
    CopyArray(o.idoi, m.idoi);
    CopyArray(o.iipl, m.iipl);
    CopyArray(o.itoi, m.itoi);
    m.nappi = o.nappi;
    CopyArray(o.ndairr, m.ndairr);
    CopyArray(o.irrtyp, m.irrtyp);
    CopyArray(o.irrint, m.irrint);
    CopyArray(o.nku, m.nku);
    CopyArray(o.nvdoi, m.nvdoi);
    CopyArray(o.noirr, m.noirr);
    CopyArray(o.nmad, m.nmad);
    CopyArray(o.jdoi, m.jdoi);
    CopyArray(o.jku, m.jku);
    CopyArray(o.jmad, m.jmad);
    CopyArray(o.irigdb, m.irigdb);
    CopyArray(o.irigmb, m.irigmb);
    CopyArray(o.irigyb, m.irigyb);
    CopyArray(o.irigde, m.irigde);
    CopyArray(o.irigme, m.irigme);
    CopyArray(o.irigye, m.irigye);
    CopyArray(o.Mandecomp, m.Mandecomp);

    // Names are copied within the old 33-byte width and always terminated.
    for (int slot = 0; slot < 5; ++slot) {
        // Searching 32 bytes of the 33 leaves room for the terminator. The name Corn gives n = 4;
        // a slot without a NUL in those 32 bytes gives n = 32, and the NUL goes to index 32.
        const void* nul = std::memchr(o.cropName[slot], '\0', 32);
        const std::size_t n = nul ? static_cast<const char*>(nul) - o.cropName[slot] : 32;
        std::memcpy(m.cropName[slot], o.cropName[slot], n);
        m.cropName[slot][n] = '\0';
    }
}

void ConvertMasterManOrigImage(const std::string& image, CMasterm& m)
{
    auto orig = std::make_unique<CMasterManOrig>(); // value-initialised: all zero
    // The smaller size bounds both read and write: an image of 111664 bytes leaves the last 163200
    // bytes of the struct zero, a longer image than the struct loses its tail, and an empty one
    // copies nothing.
    std::memcpy(orig.get(), image.data(), std::min(image.size(), sizeof(CMasterManOrig)));
    ConvertMasterManOrig(*orig, m);
}

/*
 * Fixes the byte layout of the five-crop management record, so that raw image bytes can be copied
 * straight into a struct, and declares the two conversions out of it. Member order and widths are
 * themselves the format, and compile-time checks pin the total size and the member offsets. One
 * conversion takes a filled struct; the other takes raw bytes, builds the struct and hands it to
 * the first. Both write into a CMasterm that the caller supplies.
 */
#ifndef SHARED_CMASTERMANORIG_H
#define SHARED_CMASTERMANORIG_H

// The oldest layout of the management image "qvzzzz.002" (274864 bytes in
// memory, but such images are 111664 bytes long: every field past that byte
// reads as 0). Only five crop slots; otherwise the same lists as CMasterm,
// under the same names. It exists only to be converted into a CMasterm.

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

// A forward declaration is enough because the functions below only take a reference; code that
// creates or reads a CMasterm has to include its own header.
struct CMasterm;

// Adding, removing, reordering or resizing a member changes where later bytes land, so the members
// must stay exactly as they are. Every member before cropName is built from 4-byte numbers, which
// is why no padding is needed between them and each offset is simply the sum of the sizes before
// it.
struct CMasterManOrig {
    int32_t reservedWord; // first word of the image, not interpreted
    // The ten float lists held per crop slot take 20 bytes each, 200 in all, from 0x4 up to 0xCC.
    float cnup1[5];
    float alpha[5];
    float convla[5];
    float clbase[5];
    float sla3[5];
    float sla4[5];
    float rdx[5];
    float rst[5];
    float sufndx[5];
    float efflux[5];
    // A plain list of 200 takes 800 bytes (0x320), so plden at 0xCC is followed by rowsp at 0x3EC.
    float plden[200];
    float rowsp[200];
    float hstage[200];
    float hperc[200];
    float hrveff[200];
    float stubht[200];
    float Fertp[200];
    float amnh4[200];
    float amow[200];
    float ambed[200];
    float cnbed[200];
    float fcmanr[200];
    float cnmanr[200];
    float fnh4in[200];
    float fno3in[200];
    float furein[200];
    float spltst[200];
    float spltap[200];
    float ygoal;
    float omadj;
    float usamdp;
    float umiscc;
    float soyyld;
    float fmc;
    float ygsf;
    float bmpirr;
    float bmptil;
    float app[200];
    float pdr[200];
    float tndx[200];
    float udepth[200];
    float doimax[200];
    float fdoi[200];
    // Stored row by row, 400 bytes to a row: vdoi[2][3] lies at 0x4BF0 + 2 * 400 + 3 * 4 = 0x4F1C.
    // At 80000 bytes it is the largest member.
    float vdoi[200][100];
    // An image of 111664 bytes ends inside this list. It starts at byte 99440, so 12224 bytes of
    // it are present: 152 full rows of 80 bytes and 16 more values. The last value read from such
    // an image is xku[152][15]; xku[152][16] and everything after it are zero.
    float xku[200][20];
    float xmad[200][20];
    float rrate[200];
    float Mantpper[200];
    float Manweipper[200];
    float Manweopper[200];
    float Manwcper[200];
    float PManureMixCoeff[200];
    float xku2[200][20];
    float xmad2[200][20];
    float xmad3[200][20];
    // Starts at byte 184240, well past the end of a 111664-byte image. For such an image this
    // count, the integer lists after it and the crop names therefore come out as zero, although
    // earlier lists such as plden and vdoi are filled.
    int32_t npl;
    int32_t inxpl[5];
    int32_t npgs;
    int32_t npr[200];
    int32_t layndx[200];
    int32_t ihtype[200];
    int32_t ihday[200][3];
    int32_t iharv[200];
    int32_t ihch[200];
    int32_t pltday[200][2];
    int32_t nappm;
    int32_t iwmanr[200];
    int32_t imoff[200][2];
    int32_t immeth[200];
    int32_t imtype[200];
    int32_t impl[200];
    int32_t nappf;
    int32_t ifoff[200][2];
    int32_t ifmeth[200];
    int32_t iwfert[200];
    int32_t ibmpap[200];
    int32_t ibmpmd[200];
    int32_t idsplt[200];
    int32_t ifpl[200];
    int32_t istate;
    int32_t isoyb;
    int32_t napp;
    int32_t iapp[200];
    int32_t ipoff[200][2];
    int32_t iwpest[200];
    int32_t ipmeth[200];
    int32_t ippl[200];
    int32_t imp[200];
    int32_t itl[200];
    int32_t itoff[200][2];
    int32_t iwtill[200];
    int32_t numtl;
    int32_t itpl[200];
    int32_t idoi[200];
    int32_t iipl[200];
    int32_t itoi[200];
    int32_t nappi;
    int32_t ndairr[200];
    int32_t irrtyp[200];
    int32_t irrint[200];
    int32_t nku[200];
    int32_t nvdoi[200];
    int32_t noirr[200];
    int32_t nmad[200];
    // Entry [i][j][k] lies 80 i + 8 j + 4 k bytes into the list. Its 16000 bytes equal those of
    // jku and jmad, so exchanging these members would leave the total size unchanged and show up
    // only in the offset checks.
    int32_t jdoi[200][10][2];
    int32_t jku[200][20];
    int32_t jmad[200][20];
    int32_t irigdb[200];
    int32_t irigmb[200];
    int32_t irigyb[200];
    int32_t irigde[200];
    int32_t irigme[200];
    int32_t irigye[200];
    int32_t Mandecomp[200];
    // Five names of 33 bytes, the last byte being room for a terminator. A stored name may fill
    // its slot without one, so it should not be read as a C string before the conversion has
    // terminated it.
    char cropName[5][33];
    // The names end at 0x43108 + 165 = 0x431AD; three bytes bring the size to 0x431B0, a multiple
    // of the 4-byte alignment. Written out, they make the tail of the record explicit.
    char pad_431AD[3];
};

// Written as a number and not as sizeof, so that the check below compares the struct with an
// independent value.
inline constexpr std::size_t kMasterManOrigSize = 274864;
// The byte count by which a "qvzzzz.002" image is known to hold this layout.
inline constexpr std::size_t kMasterManOrigImageSize = 111664;
// Catches a member that is added, dropped or resized, but not two members of equal size that trade
// places; the offset checks cover that case.
static_assert(sizeof(CMasterManOrig) == kMasterManOrigSize);
// Being trivially copyable is what permits filling the struct with memcpy from image bytes, and
// standard layout is what makes offsetof well defined for the checks that follow. A virtual
// function or a std::string member would break both.
static_assert(std::is_trivially_copyable_v<CMasterManOrig> && std::is_standard_layout_v<CMasterManOrig>);
// One check for each member except the closing padding, in declaration order. After an edit the
// first one to fail points at the place where the layout began to shift, since the later ones
// usually fail along with it.
static_assert(offsetof(CMasterManOrig, reservedWord) == 0x0);
static_assert(offsetof(CMasterManOrig, cnup1) == 0x4);
static_assert(offsetof(CMasterManOrig, alpha) == 0x18);
static_assert(offsetof(CMasterManOrig, convla) == 0x2C);
static_assert(offsetof(CMasterManOrig, clbase) == 0x40);
static_assert(offsetof(CMasterManOrig, sla3) == 0x54);
static_assert(offsetof(CMasterManOrig, sla4) == 0x68);
static_assert(offsetof(CMasterManOrig, rdx) == 0x7C);
static_assert(offsetof(CMasterManOrig, rst) == 0x90);
static_assert(offsetof(CMasterManOrig, sufndx) == 0xA4);
static_assert(offsetof(CMasterManOrig, efflux) == 0xB8);
static_assert(offsetof(CMasterManOrig, plden) == 0xCC);
static_assert(offsetof(CMasterManOrig, rowsp) == 0x3EC);
static_assert(offsetof(CMasterManOrig, hstage) == 0x70C);
static_assert(offsetof(CMasterManOrig, hperc) == 0xA2C);
static_assert(offsetof(CMasterManOrig, hrveff) == 0xD4C);
static_assert(offsetof(CMasterManOrig, stubht) == 0x106C);
static_assert(offsetof(CMasterManOrig, Fertp) == 0x138C);
static_assert(offsetof(CMasterManOrig, amnh4) == 0x16AC);
static_assert(offsetof(CMasterManOrig, amow) == 0x19CC);
static_assert(offsetof(CMasterManOrig, ambed) == 0x1CEC);
static_assert(offsetof(CMasterManOrig, cnbed) == 0x200C);
static_assert(offsetof(CMasterManOrig, fcmanr) == 0x232C);
static_assert(offsetof(CMasterManOrig, cnmanr) == 0x264C);
static_assert(offsetof(CMasterManOrig, fnh4in) == 0x296C);
static_assert(offsetof(CMasterManOrig, fno3in) == 0x2C8C);
static_assert(offsetof(CMasterManOrig, furein) == 0x2FAC);
static_assert(offsetof(CMasterManOrig, spltst) == 0x32CC);
static_assert(offsetof(CMasterManOrig, spltap) == 0x35EC);
static_assert(offsetof(CMasterManOrig, ygoal) == 0x390C);
static_assert(offsetof(CMasterManOrig, omadj) == 0x3910);
static_assert(offsetof(CMasterManOrig, usamdp) == 0x3914);
static_assert(offsetof(CMasterManOrig, umiscc) == 0x3918);
static_assert(offsetof(CMasterManOrig, soyyld) == 0x391C);
static_assert(offsetof(CMasterManOrig, fmc) == 0x3920);
static_assert(offsetof(CMasterManOrig, ygsf) == 0x3924);
static_assert(offsetof(CMasterManOrig, bmpirr) == 0x3928);
static_assert(offsetof(CMasterManOrig, bmptil) == 0x392C);
static_assert(offsetof(CMasterManOrig, app) == 0x3930);
static_assert(offsetof(CMasterManOrig, pdr) == 0x3C50);
static_assert(offsetof(CMasterManOrig, tndx) == 0x3F70);
static_assert(offsetof(CMasterManOrig, udepth) == 0x4290);
static_assert(offsetof(CMasterManOrig, doimax) == 0x45B0);
static_assert(offsetof(CMasterManOrig, fdoi) == 0x48D0);
static_assert(offsetof(CMasterManOrig, vdoi) == 0x4BF0);
static_assert(offsetof(CMasterManOrig, xku) == 0x18470);
static_assert(offsetof(CMasterManOrig, xmad) == 0x1C2F0);
static_assert(offsetof(CMasterManOrig, rrate) == 0x20170);
static_assert(offsetof(CMasterManOrig, Mantpper) == 0x20490);
static_assert(offsetof(CMasterManOrig, Manweipper) == 0x207B0);
static_assert(offsetof(CMasterManOrig, Manweopper) == 0x20AD0);
static_assert(offsetof(CMasterManOrig, Manwcper) == 0x20DF0);
static_assert(offsetof(CMasterManOrig, PManureMixCoeff) == 0x21110);
static_assert(offsetof(CMasterManOrig, xku2) == 0x21430);
static_assert(offsetof(CMasterManOrig, xmad2) == 0x252B0);
static_assert(offsetof(CMasterManOrig, xmad3) == 0x29130);
static_assert(offsetof(CMasterManOrig, npl) == 0x2CFB0);
static_assert(offsetof(CMasterManOrig, inxpl) == 0x2CFB4);
static_assert(offsetof(CMasterManOrig, npgs) == 0x2CFC8);
static_assert(offsetof(CMasterManOrig, npr) == 0x2CFCC);
static_assert(offsetof(CMasterManOrig, layndx) == 0x2D2EC);
static_assert(offsetof(CMasterManOrig, ihtype) == 0x2D60C);
static_assert(offsetof(CMasterManOrig, ihday) == 0x2D92C);
static_assert(offsetof(CMasterManOrig, iharv) == 0x2E28C);
static_assert(offsetof(CMasterManOrig, ihch) == 0x2E5AC);
static_assert(offsetof(CMasterManOrig, pltday) == 0x2E8CC);
static_assert(offsetof(CMasterManOrig, nappm) == 0x2EF0C);
static_assert(offsetof(CMasterManOrig, iwmanr) == 0x2EF10);
static_assert(offsetof(CMasterManOrig, imoff) == 0x2F230);
static_assert(offsetof(CMasterManOrig, immeth) == 0x2F870);
static_assert(offsetof(CMasterManOrig, imtype) == 0x2FB90);
static_assert(offsetof(CMasterManOrig, impl) == 0x2FEB0);
static_assert(offsetof(CMasterManOrig, nappf) == 0x301D0);
static_assert(offsetof(CMasterManOrig, ifoff) == 0x301D4);
static_assert(offsetof(CMasterManOrig, ifmeth) == 0x30814);
static_assert(offsetof(CMasterManOrig, iwfert) == 0x30B34);
static_assert(offsetof(CMasterManOrig, ibmpap) == 0x30E54);
static_assert(offsetof(CMasterManOrig, ibmpmd) == 0x31174);
static_assert(offsetof(CMasterManOrig, idsplt) == 0x31494);
static_assert(offsetof(CMasterManOrig, ifpl) == 0x317B4);
static_assert(offsetof(CMasterManOrig, istate) == 0x31AD4);
static_assert(offsetof(CMasterManOrig, isoyb) == 0x31AD8);
static_assert(offsetof(CMasterManOrig, napp) == 0x31ADC);
static_assert(offsetof(CMasterManOrig, iapp) == 0x31AE0);
static_assert(offsetof(CMasterManOrig, ipoff) == 0x31E00);
static_assert(offsetof(CMasterManOrig, iwpest) == 0x32440);
static_assert(offsetof(CMasterManOrig, ipmeth) == 0x32760);
static_assert(offsetof(CMasterManOrig, ippl) == 0x32A80);
static_assert(offsetof(CMasterManOrig, imp) == 0x32DA0);
static_assert(offsetof(CMasterManOrig, itl) == 0x330C0);
static_assert(offsetof(CMasterManOrig, itoff) == 0x333E0);
static_assert(offsetof(CMasterManOrig, iwtill) == 0x33A20);
static_assert(offsetof(CMasterManOrig, numtl) == 0x33D40);
static_assert(offsetof(CMasterManOrig, itpl) == 0x33D44);
static_assert(offsetof(CMasterManOrig, idoi) == 0x34064);
static_assert(offsetof(CMasterManOrig, iipl) == 0x34384);
static_assert(offsetof(CMasterManOrig, itoi) == 0x346A4);
static_assert(offsetof(CMasterManOrig, nappi) == 0x349C4);
static_assert(offsetof(CMasterManOrig, ndairr) == 0x349C8);
static_assert(offsetof(CMasterManOrig, irrtyp) == 0x34CE8);
static_assert(offsetof(CMasterManOrig, irrint) == 0x35008);
static_assert(offsetof(CMasterManOrig, nku) == 0x35328);
static_assert(offsetof(CMasterManOrig, nvdoi) == 0x35648);
static_assert(offsetof(CMasterManOrig, noirr) == 0x35968);
static_assert(offsetof(CMasterManOrig, nmad) == 0x35C88);
static_assert(offsetof(CMasterManOrig, jdoi) == 0x35FA8);
static_assert(offsetof(CMasterManOrig, jku) == 0x39E28);
static_assert(offsetof(CMasterManOrig, jmad) == 0x3DCA8);
static_assert(offsetof(CMasterManOrig, irigdb) == 0x41B28);
static_assert(offsetof(CMasterManOrig, irigmb) == 0x41E48);
static_assert(offsetof(CMasterManOrig, irigyb) == 0x42168);
static_assert(offsetof(CMasterManOrig, irigde) == 0x42488);
static_assert(offsetof(CMasterManOrig, irigme) == 0x427A8);
static_assert(offsetof(CMasterManOrig, irigye) == 0x42AC8);
static_assert(offsetof(CMasterManOrig, Mandecomp) == 0x42DE8);
// Together with the size check this also fixes the padding: 0x43108 plus 165 name bytes plus 3
// gives 274864.
static_assert(offsetof(CMasterManOrig, cropName) == 0x43108);

// Clears m (all but its reserved word) and copies the old layout into it: the
// counts, the fertilizer-advisor values, crop slots 0-4 and every list of 200.
// Nothing else is set (the store's upgrade steps give the newer fields their
// defaults).
void ConvertMasterManOrig(const CMasterManOrig& orig, CMasterm& m);

// The same from the raw image bytes: fields beyond the end of the image read
// as 0, so a 111664-byte image is never read past its end.
void ConvertMasterManOrigImage(const std::string& image, CMasterm& m);

#endif

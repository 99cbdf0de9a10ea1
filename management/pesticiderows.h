#ifndef MANAGEMENT_PESTICIDEROWS_H
#define MANAGEMENT_PESTICIDEROWS_H

// The pesticide applications of the management record as the rows of the
// "Pesticides" grid, and back. A row names its chemical by its index in
// "pest.dat" (1-based, 0 = the blank entry); the record names the slot
// (1-based) that holds the chemical.

#include "management/gridrows.h"

#include <functional>
#include <vector>

struct CMasterm;
struct CMasterp;

enum PesticideColumn : int {
    kPestCrop = 1,
    kPestChemical,
    kPestParameters, // the "Parameters" button
    kPestTiming,
    kPestOffset,
    kPestMethod,
    kPestAmount,
    kPestRelease,
    kPestColumns = kPestRelease
};

constexpr int kMaxPesticideRows = 200;
// Methods 5 and 6 (microencapsulated) release a proportion a day; the
// release cell of methods 1 to 4 stays locked and empty.
constexpr int kFirstReleaseMethod = 5;

extern const char* const kPesticideMethodList;

// Whether a method's text is one of the two microencapsulated methods.
bool IsMicroencapsulated(const std::string& methodText);

std::vector<GridRow> PesticideRowsFrom(const CMasterm& man, const CMasterp& site);

// The chemical index of a row (0 for the blank entry or an empty cell).
int ChemicalOf(const GridRow& row);

struct PesticideStore {
    enum Refusal { None, NoChemical, NoDate, NoSlot } refusal = None;
    int row = 0; // 1-based row refused
};

// Stores the rows (each row's slot from slotOf(chemical), 0-based, -1 when
// it has none). The first row without a chemical, without a readable
// specific date or without a slot refuses the whole store, record untouched.
PesticideStore StorePesticideRows(const std::vector<GridRow>& rows, CMasterm& man,
                                  const std::function<int(int chemical)>& slotOf);

#endif

#ifndef INPUT_PESTICIDESLOTEXCHANGE_H
#define INPUT_PESTICIDESLOTEXCHANGE_H

// A pesticide page's edits and the per-slot floats of the site record they show,
// as one table that loads the page, exchanges with its controls and stores
// on OK, so the directions cannot drift apart. Floats show as "%g" and an
// unedited one stores back exactly what was loaded (see platform/ddx.h).

#include "platform/ddx.h"
#include "shared/cmasterp.h"

#include <cstddef>

template <class Page>
struct PesticideSlotFloat {
    int id;                      // the edit control
    float Page::*member;         // the page's copy while it is open
    float (CMasterp::*field)[3]; // one value per pesticide slot
    float (*stored)(float) = nullptr; // what OK stores for an entry; null: the entry itself
    bool limited = false;             // refused on leaving outside [min, max]
    float min = 0, max = 0;
};

template <class Page, std::size_t N>
void LoadPesticideSlot(const PesticideSlotFloat<Page> (&table)[N], const CMasterp& p, int slot, Page& page)
{
    for (const auto& row : table)
        page.*row.member = (p.*row.field)[slot];
}

// In table order, so the first refusal leaves later members as they were.
template <class Page, std::size_t N>
void ExchangePesticideSlot(const PesticideSlotFloat<Page> (&table)[N], CDataExchange* pDX, Page& page)
{
    for (const auto& row : table) {
        DDX_Text(pDX, row.id, page.*row.member);
        if (row.limited)
            DDV_MinMaxFloat(pDX, page.*row.member, row.min, row.max);
    }
}

template <class Page, std::size_t N>
void StorePesticideSlot(const PesticideSlotFloat<Page> (&table)[N], const Page& page, int slot, CMasterp& p)
{
    for (const auto& row : table)
        (p.*row.field)[slot] = row.stored ? row.stored(page.*row.member) : page.*row.member;
}

#endif

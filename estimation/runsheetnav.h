#ifndef ESTIMATION_RUNSHEETNAV_H
#define ESTIMATION_RUNSHEETNAV_H

// The run sheet's page operations as its later pages see them. Pages always
// stand in one order: 0 the main run page, 1 uncertainty control, 2 the
// analysis page (linear or non-linear), 3 "RMSE Results", 4 "Output Results";
// each Add adds its page only while the sheet holds exactly the pages before
// it, so a page never appears twice or out of order.
class CPestRunSheetNav {
public:
    virtual ~CPestRunSheetNav() = default;
    virtual void AddUncertaintyPage() = 0;   // only with 1 page
    virtual void AddLinearPage() = 0;        // only with 2 pages
    virtual void AddNonlinearPage() = 0;     // only with 2 pages
    virtual void AddRmseResultsPage() = 0;   // only with 3 pages
    virtual void AddOutputResultsPage() = 0; // only with 4 pages
    // Removes the pages from the last down to first; returns the count found.
    virtual int RemovePagesFrom(int first) = 0;
    virtual bool ActivatePage(int index) = 0;
};

#endif

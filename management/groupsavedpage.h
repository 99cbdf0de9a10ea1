#ifndef MANAGEMENT_GROUPSAVEDPAGE_H
#define MANAGEMENT_GROUPSAVEDPAGE_H

// A page of a sheet whose OK saves the files of all its pages as one group
// (sidefiledialog.h): the sheet asks every page for its part, then writes
// the group once.

struct SideFileGroup;

class GroupSavedPage {
public:
    // The page's checks and questions; what OK would write and store joins
    // `group`, and nothing is written yet. False when the page refuses.
    virtual bool PrepareApply(SideFileGroup& group) = 0;

protected:
    ~GroupSavedPage() = default;
};

#endif

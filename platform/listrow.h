#ifndef PLATFORM_LISTROW_H
#define PLATFORM_LISTROW_H

// One row of a report list (CListCtrl): its column texts from the first
// (columns beyond the list's are not shown) and its status image, -1 for none.
//
//   ListRow{{"Loam", "Dec 16, 2023  12:30:00 AM", ""}, 0}

#include <string>
#include <vector>

struct ListRow {
    std::vector<std::string> texts;
    int image = -1;
};

#endif

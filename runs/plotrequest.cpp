/*
 * Names column files alike for writer and charts: 3 gives "PlotData3.pbn".
 */
#include "runs/plotrequest.h"

#include "shared/strformat.h"

std::string PlotDataFileName(int column)
{
    return nivor::StrFormat("PlotData%d.pbn", column);
}

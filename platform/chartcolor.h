#ifndef PLATFORM_CHARTCOLOR_H
#define PLATFORM_CHARTCOLOR_H

// The Qt colour of a chart description's colour.

#include "platform/chartdata.h"

#include <QColor>

inline QColor ChartColor(const ChartRgb& c)
{
    return QColor(c.r, c.g, c.b);
}

#endif

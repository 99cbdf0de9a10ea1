#ifndef PLATFORM_WORKBENCHSTYLE_H
#define PLATFORM_WORKBENCHSTYLE_H

// The application's widget style: the platform's own, except that a scroll
// bar's thumb is drawn darker than its groove. With the default light
// colours the thumb was the lighter part, so a list showing its top looked
// scrolled to the bottom. It also draws every widget clipped to the widget,
// which changes no pixel but keeps Qt's line drawing off its thread pool.

class QApplication;

// Installs the style once; later calls do nothing.
void UseWorkbenchStyle(QApplication& app);

#endif

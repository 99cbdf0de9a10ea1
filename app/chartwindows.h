#ifndef APP_CHARTWINDOWS_H
#define APP_CHARTWINDOWS_H

// Chart windows as windows of kind 101 in the main window's MDI area: each
// chart the run subsystem opens (AutoPlot, plot files, graphs) becomes a
// child frame holding a CDisplayView, with the plot window's commands
// (32777 close, 32844 close all, 57607 print) on that frame.

#include "runs/plotrequest.h"

class QWidget;

// Opens the chart of `request` in a new plot window (the run subsystem's
// chart window opener, installed by app/workbenchservices.cpp).
void OpenChartWindow(QWidget* parent, PlotRequest request);

// Closes every chart window (the scenario window's "Close All Plots").
void CloseAllChartWindows();

// A window that shows a file for a scenario's command (a text viewer) goes
// with that scenario's window, as the scenario's charts do. `openedFrom` is
// the widget whose command opened it; one inside no window of the project
// belongs to the scenario open then. Nothing happens for windows opened
// from the project window.
void CloseWithItsScenario(QWidget* window, QWidget* openedFrom);

#endif

#ifndef PLATFORM_GRIDCONTROL_H
#define PLATFORM_GRIDCONTROL_H

// A spreadsheet grid as a control of a dialog, page or form view: made in
// the host's window under its resource id (GetDlgItem(id) finds it), shaped
// by its design table and placed as a template control would be:
//
//   bool CMyPropertyPage2::OnInitDialog()
//   {
//       m_grid = CreateGridControl(*this, 1001, kHorizonGrid, Cell(0, 0, 1, 4));
//       ...
//
// Call it once the template's controls exist (in OnInitDialog). The grid is
// destroyed with the host's other controls; keep the pointer in a QPointer
// or drop it when the window goes. Absolute places set the geometry;
// grid-cell places use the automatic layout's cell; with no place the grid
// takes a new row at the bottom of that layout.

#include "platform/controls.h"

class CControlsHost;
class CSpreadSheet3;
struct GridDesign;

CSpreadSheet3* CreateGridControl(CControlsHost& host, int id, const GridDesign& design, const Place& place = {});

// Column titles wrapped at blanks over up to `lines` lines, as the dialogs'
// grids show their long titles ("Particle Density (g/cm3)") in narrow
// columns. The titles' texts stay as they are.
void WrapGridHeaders(CSpreadSheet3& grid, int lines);

// The grid registered under id, nullptr when the host has none.
CSpreadSheet3* GetGridControl(const CControlsHost& host, int id);

#endif

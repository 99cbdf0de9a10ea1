#ifndef RESOURCES_NIVORRESOURCES_H
#define RESOURCES_NIVORRESOURCES_H

// The workbench's resources by id, read once from the embedded files:
//   NivorResources().menus.at(206)        a menu
//   LoadResourceString(128)                "NIVOR2 Version 4.5 (12.16.2023)"
//   LoadBitmapResource("237")              the splash picture (null if missing)
//   ToolbarButtonPixmap(57600)             a 16 x 15 toolbar button

#include "platform/prompter.h"
#include "resources/resourcetext.h"

#include <QPixmap>
#include <QString>

// Parses the embedded tables (first call only). False, with a
// "name:line: what" message, when one of them is malformed.
bool LoadNivorResources(std::string* error = nullptr);

// The parsed tables; empty tables when LoadNivorResources failed.
const nivor::ResourceTables& NivorResources();

// The first popup of a menu resource as popup-menu items, submenus
// included (empty when the menu is missing).
std::vector<MenuItem> PopupMenuItems(int menuId);

// String-table entry as a QString; "" when missing.
QString LoadResourceString(int id);

// Bitmap by resource name ("195", "BITMAP1"); null pixmap when there is none.
// Tests may hide a bitmap with SetMissingBitmapForTest.
QPixmap LoadBitmapResource(const QString& name);
QPixmap ToolbarButtonPixmap(int command);

// Makes LoadBitmapResource(name) fail (empty name: none), for the paths
// that must work without a picture.
void SetMissingBitmapForTest(const QString& name);

#endif

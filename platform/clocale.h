#ifndef PLATFORM_CLOCALE_H
#define PLATFORM_CLOCALE_H

// Qt adopts the environment's locale when the application object is built;
// files must still be read and written with "." as the decimal point.
// Call right after QApplication is constructed.
void ForceCLocaleNumbers();

#endif

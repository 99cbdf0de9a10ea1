/*
 * Switches the C library, C++ and Qt defaults to the plain C locale.
 */
#include "platform/clocale.h"

#include <QLocale>

#include <clocale>
#include <locale>

void ForceCLocaleNumbers()
{
    std::setlocale(LC_NUMERIC, "C");
    std::setlocale(LC_TIME, "C");
    std::locale::global(std::locale::classic());
    QLocale::setDefault(QLocale::c());
}

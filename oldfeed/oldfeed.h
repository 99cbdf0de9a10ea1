#ifndef OLDFEED_OLDFEED_H
#define OLDFEED_OLDFEED_H

// The C entry points of liboldfeed.so, the legacy scenario import.
//
// Both read the legacy input files "nivor.dat" and "qvinit.dat" of importDir
// (an absolute folder path, any letter case of the two names) and write the
// store images "qvzzzz.000", "qvzzzz.001" and "qvzzzz.002" into the current
// directory, with 0 in each image's first word. Nothing is written unless
// both files were read completely; the legacy files are never changed; the
// library never shows a message box and never ends the process.
//
// Usage by the import command, with the scenario folder current:
//   char message[1024];
//   if (!read_in_NIVOR_checked(importDir, message, sizeof message))
//       return message; // "Can't open nivor.dat", "/x/nivor.dat:57: tillage: ..."

#include "oldfeed/oldfeedapi.h"

#ifdef __cplusplus
extern "C" {
#endif

// The legacy entry point: no result. A failure leaves the images as they
// were and writes the message to standard error.
OLDFEED_API void read_in_NIVOR(const char* importDir);

// Returns 1 when the three images were written, else 0 with the message
// (NUL-terminated, cut to messageSize - 1 bytes) in message. message may be
// null when messageSize is 0; on success it receives "".
OLDFEED_API int read_in_NIVOR_checked(const char* importDir, char* message, int messageSize);

#ifdef __cplusplus
}
#endif

#endif

#ifndef STANDINS_SCRIVO_SCRIVO_H
#define STANDINS_SCRIVO_SCRIVO_H

// The control-file writer, as the run calls it: a C function of the shared
// library "libscrivo.so" in the executable directory. It reads "qvzzzz.003"
// of scenarioDir and writes "newcntrl.dat" there (format: cntrlfile.h).
// startupDir is accepted for the caller's sake and not used.
// Returns 0 on success, 1 when the record cannot be read or the file not
// written (the reason goes to standard error).

#ifdef __cplusplus
extern "C" {
#endif

__attribute__((visibility("default"))) int scrivo(const char* scenarioDir, const char* startupDir);

#ifdef __cplusplus
}
#endif

#endif

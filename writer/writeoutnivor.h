#ifndef WRITER_WRITEOUTNIVOR_H
#define WRITER_WRITEOUTNIVOR_H

// The C interface of libnivorwrite.so.
//
// write_out_NIVOR writes the engine's input files of one scenario folder:
// "newout.dat" from the store images "qvzzzz.000", ".002", ".004" and the
// start-up template "qvdatcomments.dat", then "newint.dat" from "qvzzzz.001"
// and "qvinit.dat". Returns 1 when both were written, 0 otherwise; a failure
// also sends its message (caption "NIVOR2", error icon) to the message sink.
// A failed write leaves no partial file. scenarioName is not used.
//
// The library keeps its own message sink (standard error until one is set):
// icon is 0 none, 1 information, 2 warning, 3 error, 4 question, 5 exclamation.

#ifdef __cplusplus
extern "C" {
#endif

__attribute__((visibility("default"))) int write_out_NIVOR(const char* scenarioDir, const char* startupDir,
                                                            const char* scenarioName);

typedef void (*NivorWriteMessageSink)(const char* text, const char* caption, int icon);
__attribute__((visibility("default"))) void write_out_NIVOR_SetMessageSink(NivorWriteMessageSink sink);

#ifdef __cplusplus
}
#endif

#endif

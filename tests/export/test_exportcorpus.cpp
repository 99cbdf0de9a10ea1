// Replays the fuzzing corpus of the export's readers, so every input the
// fuzzer found interesting is checked by the ordinary test build too.

#include "export/fuzz/exportfuzzharness.h"

#include "corpusreplay.h"

#include <gtest/gtest.h>

TEST(ExportCorpus, EveryInputIsReadOrRefusedWithFileAndLine)
{
    ReplayCorpus("export/fuzz-export", nivor::CheckExportReaders);
}

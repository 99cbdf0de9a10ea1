#ifndef ESTIMATION_FUZZ_CALIBRATIONIMPORTFUZZHARNESS_H
#define ESTIMATION_FUZZ_CALIBRATIONIMPORTFUZZHARNESS_H

// The check of a calibration's Import, shared by the libFuzzer target and the
// test that replays its corpus. The first byte gives the site's horizon and
// pesticide counts; the rest is cut at NUL bytes into main.pst, par2par.tpl,
// qvdat.tpl and nivor.dat.

#include <cstddef>
#include <cstdint>
#include <string>

namespace estimation {

// "" when the import kept its promises: no crash; a refusal names one of
// its files (and line where it read one) and leaves the record as it was;
// an import changes the record only in fields of the horizons and
// pesticides it has, to finite values.
std::string CheckCalibrationImport(const uint8_t* data, std::size_t size);

} // namespace estimation

#endif

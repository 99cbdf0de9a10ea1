#ifndef MANAGEMENT_FUZZ_PESTDATFUZZHARNESS_H
#define MANAGEMENT_FUZZ_PESTDATFUZZHARNESS_H

// What the fuzz target and the corpus replay check on one input read as
// "pest.dat": the grid's list holds one entry of at most 33 characters,
// without tab or line end, per line after the two header lines, after the
// blank entry; each of the first chemicals either fills a slot (name of at
// most 32 characters, the chemical index, the new-slot values) or is
// refused with "pest.dat:line: what", leaving the slots as they were; and
// the slot operations over kinds taken from the input keep npest within
// 0-3, every slot in use holding a chemical of the rows. Returns "" when
// all holds, else what failed.

#include <cstddef>
#include <cstdint>
#include <string>

namespace management {

std::string CheckPestDatReaders(const uint8_t* data, std::size_t size);

} // namespace management

#endif

#ifndef POOLINIT_POOLINITCHECK_H
#define POOLINIT_POOLINITCHECK_H

// Refuses inputs that read well but describe no real soil or year: a layer
// without thickness or mass, or a residue without a carbon to nitrogen
// ratio, would turn every pool into NaN that would then be written out as
// if it were a result.

#include "poolinit/poolinitinput.h"

#include <string>

namespace poolinit {

// False with error "name:line: what" at the first impossible value.
bool CheckPoolInitInput(const PoolInitInput& input, const std::string& name, std::string& error);

}  // namespace poolinit

#endif

#ifndef DISTINPUT_HYDRAULICCHECK_H
#define DISTINPUT_HYDRAULICCHECK_H

// The soil hydraulic input a case may run with: a bubbling pressure above 200 makes the engine
// fail, so such a case is not run.

#include <string>
#include <vector>

// The hydraulic block of a case's "nivor.dat" (after the line holding
// "=        SOIL HORIZON HYDRAULIC PROPERTIES" and the next rule of 72 "="): three lines a
// horizon, the first "<horizon> <bubbling pressure> ...". False when a bubbling pressure exceeds
// 200 or is no number; a text without the block passes.
bool HydraulicPropertiesInBounds(const std::vector<std::string>& lines);

#endif

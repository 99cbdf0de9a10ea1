#ifndef DISTINPUT_CUSTDISTFILE_H
#define DISTINPUT_CUSTDISTFILE_H

// "QVCustomDistribution.dat" in the scenario folder: value sets the user
// supplies per soil layer, one section per property (1/3-bar and 15-bar water
// content, Ksat, bulk density) after a 45-line banner, CR LF line ends. A
// section's sets follow the first line without "=" after its title, up to the
// next line holding "="; a set is one line per layer ("%7d%13s": layer number,
// value text, at least one blank between them) and an empty line. A file
// written elsewhere may end its lines with LF only; a rewrite keeps them. Sections
// are found by title, whatever the case; Ksat and bulk density also by the
// banner's own titles.

#include "shared/fileio.h"

#include <string>
#include <vector>

namespace custdist {

extern const char kFileName[]; // "QVCustomDistribution.dat"
inline constexpr int kProperties = 4;

// The dialog's caption and the section's title: "Field capacity (1/3 bar)",
// "Field capacity (15 bar)", "Saturated Hydraulic Conductivity (Ksat) [cm/hr]",
// "Bulk Density [g/cm^3]".
const char* PropertyName(int property);

// Set s, layer d: the value text as typed.
using Sets = std::vector<std::vector<std::string>>;

// The 45 banner lines.
std::vector<std::string> BannerLines();
std::string LayerLine(int layer, const std::string& value);

// The sets of the property's section (each set's values in layer order).
// notes, when given, counts the layer lines holding words after the value,
// which a rewrite of the section would not keep.
Sets ReadSets(const std::vector<std::string>& lines, int property, int* notes = nullptr);
// The lines with the property's section holding exactly `sets`; the other
// sections come out unchanged. Without the title the sets go at the end.
std::vector<std::string> ReplaceSets(const std::vector<std::string>& lines, int property, const Sets& sets);

// From the folder's file; false when there is none (or it cannot be read).
bool LoadSets(const std::string& folder, int property, Sets& sets, int* notes = nullptr);
// Rewrites the folder's file in one step (banner first when there is none),
// keeping its line ends (CR LF for a new file); a file that would come out
// the same is not written. A failed write keeps the old file whole.
nivor::FileResult SaveSets(const std::string& folder, int property, const Sets& sets);

} // namespace custdist

#endif

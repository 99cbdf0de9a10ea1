#ifndef CROPS_CULTIVAR_H
#define CROPS_CULTIVAR_H

// A DSSAT cultivar (genotype coefficients of one crop variety), the table of
// the 29 DSSAT species with their cultivar and control files, and the
// fixed-column cultivar line of the cultivar files ("*.cul").

#include <array>
#include <string>
#include <vector>

constexpr int kDssatSpeciesRows = 29;   // the last row (apple) has no species name
constexpr int kDssatNamedSpecies = 28;  // rows the species lists offer
constexpr int kMaxCoefficients = 15;
constexpr std::size_t kCultivarNameWidth = 24;
constexpr std::size_t kEcotypeWidth = 6;

struct DssatSpecies {
    const char* name;        // "" for row 28
    const char* cultivarFile;
    const char* controlFile;
    const char* title;       // first line of the cultivar file
    const std::vector<std::string>* descriptions; // one per coefficient
};

// Row 0 (maize) to 28 (apple).
const DssatSpecies& DssatSpeciesRow(int row);
// The row of a species name ("millet" reads as "millet-prl", "apple" is
// row 28); -1 for any other name.
int DssatSpeciesOfName(const std::string& name);

class CCultivar {
public:
    CCultivar() = default;
    // The name is cut to 24 characters.
    CCultivar(std::string name, std::string ecotype, int species);

    const std::string& GetName() const { return m_name; }
    const std::string& GetEcotype() const { return m_ecotype; }
    int GetSpecies() const { return m_species; }
    int GetCount() const { return m_count; }
    float GetCoefficient(int i) const;
    void SetCount(int n);
    void AddCoefficient(float v); // ignored once 15 are held
    void SetCoefficient(int i, float v);

    // Five characters: v rounded to the decimals that fit ("0.750",
    // "-1.50", "1234.", "12346" for 12345.6); a value whose rounded whole
    // number needs more ("100000", "-12345") is given in full, never cut.
    static std::string FormatCoefficient(float v);
    // Whether FormatCoefficient fits the five characters, v is finite, and
    // a value other than 0 does not round to 0; writers refuse a cultivar
    // holding a coefficient that does not fit.
    static bool CoefficientFits(float v);

    // Name, ecotype, one blank, and every coefficient in use as its five
    // characters and one blank.
    std::string BuildCultivarLine() const;

    bool operator==(const CCultivar&) const = default;

private:
    int m_species = 0;
    int m_count = 0;
    std::array<float, kMaxCoefficients> m_coefficients{};
    std::string m_ecotype;
    std::string m_name;
};

struct CultivarRead {
    bool ok = true;
    std::string error; // "file:line: what": why the file was refused, or the first line not read
    int unread = 0;    // cultivar lines not read (ok stays true)
};

// Appends a record of species `species` for each cultivar line of `text`,
// skipping the title, comment and column-header lines ("*", "!", "@").
// An empty line or one of 30 characters or fewer ends the cultivars.
// Coefficients end at a word holding "!". Lines that are not read are
// counted in `unread`, the first named in `error`: every line after the
// end that is not blank or a comment, the short line itself, a line longer
// than 259 characters, and a line with more coefficients than its species
// keeps (CloneWithDefaults). A coefficient that is no number refuses the
// whole text ("fileName:line: what"); `out` then stays as it was.
CultivarRead ParseCultivarLines(const std::string& text, const std::string& fileName, int species,
                                std::vector<CCultivar>& out);

// The cultivar completed with its crop model's fixed coefficient count and
// the defaults of plant height and half-height biomass, which replace
// values that are not positive.
CCultivar CloneWithDefaults(const CCultivar& source);

#endif

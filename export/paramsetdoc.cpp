/*
 * Builds a parameter set as an XML text and a properties text and writes both into the folder its
 * images were read from. WriteParamSetXml passes one ParamSetWriter through the header, record
 * keys, layer keys and crop keys, and writes the output files only after the writer has finished
 * without an error. The simulation period is parsed first because the header needs it. Failures
 * end the run with a message in the result, while a missing crop file only adds a warning.
 */
#include "export/paramsetdoc.h"

#include "export/crlf.h"
#include "export/cropkeys.h"
#include "export/layerkeys.h"
#include "export/paramsetwriter.h"
#include "export/recordkeys.h"
#include "export/storeimage.h"
#include "shared/checkednumbers.h"
#include "shared/fileio.h"
#include "shared/paths.h"
#include "shared/strformat.h"

#include <cstring>
#include <ctime>
#include <memory>

namespace nivor {

namespace {

// Local time, or an empty text when it cannot be converted or formatted.
std::string NowStamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char buf[64] = {};
    if (!localtime_r(&now, &local) || std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local) == 0)
        return "";
    return buf;
}

// A NUL-terminated text of at most `len` bytes, trailing white space removed.
std::string Description(const StoreImage& s, std::size_t off, std::size_t len)
{
    // strnlen stops at len when the field is full and has no NUL. The caller must keep off + len
    // inside the image.
    const char* p = reinterpret_cast<const char*>(s.bytes.data() + off);
    return TrimRight(std::string(p, strnlen(p, len)));
}

} // namespace

// "Corn Plot 1" becomes "corn_plot_1".
std::string ParamSetId(const std::string& name)
{
    std::string id = name;
    for (char& c : id)
        if (c == ' ')
            c = '_';
    return ToLowerAscii(id);
}

// Spaces are already underscores here, so trimming affects only other trailing white space such as
// a tab: "Corn " gives "corn_".
std::string ParamSetFileBase(const std::string& name) { return TrimRight(ParamSetId(name)); }

// Reads six integers from the ninth line on. They may be spread over several lines, blank lines
// are skipped, and text after the sixth is ignored. Each group of three is written in reverse: "1
// 2 1990 12 31 1995" gives "1990 2 1 0 0 0 1995 31 12 0 0 0 day 1". On failure period is left
// unchanged.
bool ParseSimulationPeriod(const std::vector<std::string>& lines, const std::string& path, std::string& period,
                           std::string& error)
{
    int v[6] = {};
    int got = 0;
    for (std::size_t line = 8; line < lines.size() && got < 6; ++line) {
        std::string_view rest = lines[line];
        while (got < 6) {
            if (Trim(std::string(rest)).empty())
                break;
            std::size_t used = 0;
            const NumberStatus st = ParseLeadingInt(rest, v[got], &used);
            if (st != NumberStatus::Ok) {
                error = StrFormat("%s:%zu: ", path.c_str(), line + 1) + DescribeNumberProblem(st, Trim(std::string(rest)));
                return false;
            }
            rest.remove_prefix(used);
            ++got;
        }
    }
    if (got < 6) {
        error = StrFormat("%s:9: the simulation period needs six numbers, found %d", path.c_str(), got);
        return false;
    }
    period = StrFormat("%d %d %d 0 0 0 %d %d %d 0 0 0 day 1\n", v[2], v[1], v[0], v[5], v[4], v[3]);
    return true;
}

bool FormatSimulationPeriod(const std::string& directory, std::string& period, std::string& error)
{
    const std::string path = JoinPath(directory, "ipnames.dat");
    std::vector<std::string> lines;
    const std::string found = FindPathNoCase(path);
    // A file that is missing and one that cannot be read give the same message.
    if (found.empty() || !ReadTextLines(found, lines).ok) {
        error = "\"" + path + "\" cannot be read: the simulation period is missing.";
        return false;
    }
    return ParseSimulationPeriod(lines, path, period, error);
}

ParamSetResult WriteParamSetXml(const std::string& directory, const std::string& name, const ParamSetOptions& options)
{
    ParamSetResult result;
    const std::string base = ParamSetFileBase(name);
    // base becomes part of a path, so an empty name, a dot name or one with a separator is refused
    // before any path is built.
    if (base.empty() || base == "." || base == ".." || base.find('/') != std::string::npos
        || base.find('\\') != std::string::npos) {
        result.error = "\"" + name + "\" cannot name a parameter set: it must be a plain file name.";
        return result;
    }
    result.xmlPath = JoinPath(directory, base + ".xml");
    result.propertiesPath = JoinPath(directory, base + ".properties");

    try {
        StoreImage P, M, S;
        if (!ReadStoreImage(directory, 0, P, result.error) || !ReadStoreImage(directory, 2, M, result.error)
            || !ReadStoreImage(directory, 4, S, result.error))
            return result;
        std::string period;
        if (!FormatSimulationPeriod(directory, period, result.error))
            return result;

        ParamSetWriter w;
        w.Header(ParamSetId(name), Description(S, 4, 100), Description(S, 104, 250),
                 options.stamp.empty() ? NowStamp() : options.stamp, period);
        const int nhor = P.I(3192);
        const int npest = P.I(3316);
        // The crop ids before the record keys shift anything in the copy.
        const int npl = M.I(131640);
        int inxpl[10] = {};
        for (int k = 0; k < 10; ++k)
            inxpl[k] = M.I(131644 + 4 * k);
        if (!WriteRecordKeys(w, P, M, S, result.error))
            return result;
        LayerKeysResult layers = WriteLayerParams(nhor, npest, w, directory);
        // Copied before the check, so the warnings survive a refusal. This assignment replaces the
        // list, so it must come before the crop warning is added.
        result.warnings = layers.warnings;
        if (!layers.ok) {
            result.error = layers.error;
            return result;
        }
        // The tables start zeroed, so without a crop file the crop keys are still written, with
        // zeros.
        auto crops = std::make_unique<CropTables>();
        const std::string plgen = JoinPath(directory, "plgen.dat");
        const std::string found = FindPathNoCase(plgen);
        if (!found.empty()) {
            std::string text;
            const FileResult read = ReadFileBytes(found, text);
            if (!read.ok) {
                result.error = read.error;
                return result;
            }
            const CropReadResult cr = ReadCropDatabase(text, plgen, npl, inxpl, *crops);
            if (!cr.ok) {
                result.error = cr.error;
                return result;
            }
        } else {
            result.warnings.push_back("\"" + plgen + "\" is missing: the crop values are written as 0.");
        }
        int count = 0;
        for (int k = 0; k < npl; ++k)
            if (inxpl[k] != 9999)
                ++count;
        WriteCropParams(count, *crops, w);
        w.Finish();
        if (w.Failed()) {
            result.error = w.Error();
            return result;
        }
        // Both texts are complete by now, so the refusals above leave existing output files
        // untouched. The properties file goes second; if it fails, the XML file has already been
        // written.
        FileResult out = WriteFileAtomic(result.xmlPath, ToCrlf(w.Xml()));
        if (!out.ok) {
            result.error = "Can't open XML output file: " + out.error;
            return result;
        }
        out = WriteFileAtomic(result.propertiesPath, ToCrlf(w.Properties()));
        if (!out.ok) {
            result.error = "Can't open properties output file: " + out.error;
            return result;
        }
    } catch (const std::exception& e) {
        // An exception thrown above, such as a failed allocation, becomes an error in the result.
        result.error = std::string("The parameter set could not be written: ") + e.what();
        return result;
    }
    // Set only after both files are written.
    result.ok = true;
    return result;
}

} // namespace nivor

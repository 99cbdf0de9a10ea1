/*
 * Patches zeroed record images with bytes from the input and has the engine-input writer turn them
 * into text. Whatever the fields then hold, the writer must either succeed with some text or
 * refuse with a message of the expected form and leave the text empty. The images live across runs
 * and are cleared at the start of each, so a result depends on its input alone.
 */
#include "shared/fuzz/engineinputfuzzharness.h"

#include "shared/cmasterm.h"
#include "shared/cmasterp.h"
#include "shared/cmasters.h"
#include "shared/commenttemplate.h"
#include "shared/engineinputwriter.h"

#include <cstring>
#include <memory>
#include <vector>

namespace nivor::fuzz {

namespace {

// A template of one comment line and one data line per section.
std::vector<std::string> TemplateLines()
{
    std::vector<std::string> lines;
    for (int section = 1; section <= 35; ++section) {
        lines.push_back("= section " + std::to_string(section));
        lines.push_back("0");
    }
    return lines;
}

struct Images {
    // The management record alone is 345 kB: made once, cleared per run.
    std::unique_ptr<CMasterp> site = std::make_unique<CMasterp>();
    std::unique_ptr<CMasterm> man = std::make_unique<CMasterm>();
    std::unique_ptr<CMasters> settings = std::make_unique<CMasters>();
};

} // namespace

std::string CheckEngineInputWriter(const uint8_t* data, std::size_t size)
{
    static Images images;
    std::memset(static_cast<void*>(images.site.get()), 0, sizeof(CMasterp));
    std::memset(static_cast<void*>(images.man.get()), 0, sizeof(CMasterm));
    std::memset(static_cast<void*>(images.settings.get()), 0, sizeof(CMasters));
    unsigned char* bytes[3] = {reinterpret_cast<unsigned char*>(images.site.get()),
                               reinterpret_cast<unsigned char*>(images.man.get()),
                               reinterpret_cast<unsigned char*>(images.settings.get())};
    const std::size_t sizes[3] = {sizeof(CMasterp), sizeof(CMasterm), sizeof(CMasters)};
    // A tail shorter than 8 bytes is ignored. Patches apply in order, so a later one overwrites an
    // earlier one where they overlap.
    for (std::size_t at = 0; at + 8 <= size; at += 8) {
        const int record = data[at] % 3;
        const std::size_t offset =
            (data[at + 1] | (std::size_t(data[at + 2]) << 8) | (std::size_t(data[at + 3]) << 16)) % (sizes[record] - 3);
        std::memcpy(bytes[record] + offset, data + at + 4, 4);
    }

    CommentTemplate tmpl(TemplateLines());
    std::string out;
    const EngineFileResult r = BuildEngineInputText(*images.site, *images.man, *images.settings, tmpl, out);
    if (r.ok)
        return out.empty() ? "an empty engine input written" : std::string();
    // rfind from position 0 can match only at the start, so this asks for the prefix.
    if (r.message.rfind("\"newout.dat\" was not written: ", 0) != 0)
        return "a refusal that names no field: " + r.message;
    if (!out.empty())
        return "a refused write left text behind";
    return {};
}

} // namespace nivor::fuzz

/*
 * Feeds one fuzz input to six readers in turn and returns the first fault found as text. A refusal
 * is correct behaviour for the file readers as long as its message passes CheckFileLineMessage
 * with the label that reader was given. Accepted input is instead checked for what the parsed
 * result must satisfy.
 */
#include "standins/pest/fuzz/pestfuzzharness.h"

#include "shared/fuzz/fuzzinput.h"
#include "standins/pest/beonet.h"
#include "standins/pest/par2par.h"
#include "standins/pest/pestcontrol.h"
#include "standins/pest/pestestimate.h"
#include "standins/pest/pestfiles.h"

#include <cmath>
#include <map>

namespace pestfuzz {

std::string CheckPestReaders(const uint8_t* data, std::size_t size)
{
    using namespace nivor::pest;
    using nivor::fuzz::CheckFileLineMessage;
    // Seven parts serve six readers because ReadByInstructions takes two; the fixed indexes 0 to 6
    // below need all seven to be present.
    const std::vector<std::string> part = nivor::fuzz::SplitInput(data, size, 7);

    ControlFile cf;
    const ControlResult c = ParseControlFile(part[0], "main.pst", cf);
    if (!c.ok) {
        if (std::string f = CheckFileLineMessage(c.error, "main.pst"); !f.empty())
            return f;
    } else {
        for (const Parameter& p : cf.parameters) {
            if (!std::isfinite(p.value) || !std::isfinite(p.lower) || !std::isfinite(p.upper))
                return "main.pst accepted a value that is not finite";
            // Crossed bounds count as a fault for adjustable parameters alone; others may carry
            // them.
            if (p.Adjustable() && p.lower > p.upper)
                return "main.pst accepted crossed bounds";
            if (p.transform == "tied" && cf.FindParameter(p.tiedTo) < 0)
                return "main.pst accepted a tie to nothing";
        }
        // The counts line and the declared groups pestchek compares.
        for (int n : cf.counts)
            if (n < 0)
                return "main.pst gave a negative count";
    }

    // A few fixed names and values, one of them negative and small, give template markers
    // something to match.
    std::map<std::string, double> values{{"a", 1.5}, {"b", -2e-7}, {"bd_1", 1.35}};
    std::string filled;
    const FileOutcome t = FillTemplate(part[1], "x.tpl", values, filled);
    if (!t.ok) {
        if (std::string f = CheckFileLineMessage(t.error, "x.tpl"); !f.empty())
            return f;
    }

    std::map<std::string, double> read;
    const FileOutcome i = ReadByInstructions(part[2], "main.ins", part[3], "COMP2EXP.OUT", read);
    if (!i.ok) {
        if (std::string f = CheckFileLineMessage(i.error, "main.ins"); !f.empty())
            return f;
    }

    Par2ParInput p2p;
    const Par2ParResult p = ParsePar2Par(part[4], "Par2Par.in", p2p);
    if (!p.ok) {
        if (std::string f = CheckFileLineMessage(p.error, "Par2Par.in"); !f.empty())
            return f;
    } else {
        for (const auto& [name, v] : p2p.values)
            if (!std::isfinite(v))
                return "Par2Par.in gave a value that is not finite for " + name;
    }

    Jacobian j;
    std::string error;
    if (!ParseJacobian(part[5], "main.jco", j, error)) {
        if (std::string f = CheckFileLineMessage(error, "main.jco"); !f.empty())
            return f;
    } else if (j.rows.size() != j.observations.size()) {
        return "main.jco: rows and observations differ";
    }

    BeoMessage m;
    // The line is cut to 100000 bytes. A refused line passes without a look at its message, and
    // the count matters for RUN and RESULT alone, the kinds that carry numbers.
    if (ParseBeoMessage(part[6].substr(0, 100000), 3, m, error) && (m.kind == "RUN" || m.kind == "RESULT") &&
        m.values.size() != 3)
        return "a protocol line was taken with the wrong number of values";
    return {};
}

} // namespace pestfuzz

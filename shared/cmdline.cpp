/*
 * Turns a command text written for the Windows interpreter into a description of a process that
 * can be started without a shell. Parsing drops an optional interpreter name and switch, removes
 * the outer quotes, then reads the rest left to right, sorting each token into the argument vector
 * or a redirection. Conversion is a separate second step that maps the program name and paths to
 * native form; it does not look at the parse status, so a caller has to check `ok` first. The
 * helpers share no state: each works on a string and a position that must not exceed its length.
 */
#include "shared/cmdline.h"

#include "shared/paths.h"
#include "shared/programs.h"

namespace nivor {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool startsWithNoCase(const std::string& s, size_t pos, const std::string& word)
{
    // The subtraction is unsigned, so `pos` must not lie past the end of `s`; positions from
    // skipBlanks meet this.
    return s.size() - pos >= word.size() && EqualsNoCase(s.substr(pos, word.size()), word);
}

size_t skipBlanks(const std::string& s, size_t pos)
{
    while (pos < s.size() && isBlank(s[pos]))
        ++pos;
    return pos;
}

// The interpreter keeps the quotes of "/C "<one quoted program>"" (two
// quotes, the second closing the text, nothing special between); otherwise
// it removes the first quote and the last one.
std::string stripOuterQuotes(const std::string& rest)
{
    // Only a quote that is the first non-blank character counts as an outer quote. For example,
    // ""p q" "r"" becomes "p q" "r", which still groups as two words.
    const size_t first = rest.find('"');
    if (first == std::string::npos || first != skipBlanks(rest, 0))
        return rest;
    const size_t last = rest.rfind('"');
    if (last == first)
        return rest.substr(0, first) + rest.substr(first + 1);
    size_t quotes = 0;
    for (char c : rest)
        quotes += c == '"';
    // When no special character is found, find_first_of gives npos, which is greater than `last`,
    // so the test passes.
    if (quotes == 2 && skipBlanks(rest, last + 1) == rest.size() &&
        rest.find_first_of("&<>()@^|", first) > last)
        return rest;
    return rest.substr(0, first) + rest.substr(first + 1, last - first - 1) + rest.substr(last + 1);
}

// One word from `pos`: up to an unquoted blank, "<" or ">"; quotes group
// and are dropped. `pos` moves past it.
std::string readWord(const std::string& s, size_t& pos, bool& any)
{
    std::string word;
    bool quoted = false;
    // `any` tells an explicit empty word ("") from no word at all, since both return an empty
    // string.
    any = false;
    while (pos < s.size()) {
        const char c = s[pos];
        if (c == '"') {
            quoted = !quoted;
            any = true;
            ++pos;
            continue;
        }
        if (!quoted && (isBlank(c) || c == '<' || c == '>'))
            break;
        word += c;
        any = true;
        ++pos;
    }
    return word;
}

enum class Redirect { None, In, Out, OutAppend, Err, ErrAppend, ErrToOut };

// A redirection operator at `pos` (token start), its length in `len`.
Redirect redirectAt(const std::string& s, size_t pos, size_t& len)
{
    struct Op {
        const char* text;
        Redirect kind;
    };
    // The first match wins, so longer operators must precede their prefixes: with "2>" ahead of
    // "2>>", the second ">" would be left over and the file name would come out empty.
    static const Op ops[] = {
        {"2>&1", Redirect::ErrToOut}, {"2>>", Redirect::ErrAppend}, {"2>", Redirect::Err},
        {"1>>", Redirect::OutAppend}, {"1>", Redirect::Out},        {">>", Redirect::OutAppend},
        {">", Redirect::Out},         {"0<", Redirect::In},         {"<", Redirect::In},
    };
    for (const Op& op : ops) {
        const std::string t = op.text;
        // compare clips at the end of the string, so a remainder shorter than the operator is
        // simply unequal.
        if (s.compare(pos, t.size(), t) == 0) {
            len = t.size();
            return op.kind;
        }
    }
    len = 0;
    return Redirect::None;
}

} // namespace

CmdParseResult ParseCmdText(const std::string& text)
{
    CmdParseResult r;
    CmdCommand& c = r.command;
    const std::string quotedText = "\"" + text + "\"";
    size_t pos = skipBlanks(text, 0);
    for (const char* shell : {"cmd.exe", "cmd"}) {
        const std::string w = shell;
        // The character after the name must end it, so "cmd /C" and "cmd/C" match while a program
        // called "cmdtool" is left alone.
        if (startsWithNoCase(text, pos, w) &&
            (pos + w.size() == text.size() || isBlank(text[pos + w.size()]) || text[pos + w.size()] == '/')) {
            pos = skipBlanks(text, pos + w.size());
            break;
        }
    }
    if (text.size() - pos >= 2 && text[pos] == '/' && (text[pos + 1] == 'C' || text[pos + 1] == 'c' ||
                                                       text[pos + 1] == 'K' || text[pos + 1] == 'k')) {
        const size_t after = pos + 2;
        if (after == text.size() || isBlank(text[after]) || text[after] == '"') {
            c.keepWindow = text[pos + 1] == 'K' || text[pos + 1] == 'k';
            pos = after;
        }
    }
    // In /C "pest.exe main.pst > NIVOR2.LOG 2>&1" the ">" between the two quotes makes them
    // removable. The loop below then yields two arguments, the output file NIVOR2.LOG and stderr
    // joined to stdout.
    const std::string rest = stripOuterQuotes(text.substr(pos));

    size_t p = 0;
    for (;;) {
        p = skipBlanks(rest, p);
        if (p >= rest.size())
            break;
        size_t len = 0;
        const Redirect kind = redirectAt(rest, p, len);
        // A digit belongs to an operator only at the start of a token: "main2>x" gives the word
        // "main2" and then ">". A token that is no operator starts with neither a blank nor an
        // angle bracket, so readWord consumes at least one character and the loop advances.
        if (kind == Redirect::None) {
            bool any = false;
            std::string word = readWord(rest, p, any);
            if (any)
                c.argv.push_back(word);
            continue;
        }
        p += len;
        if (kind == Redirect::ErrToOut) {
            c.stderrToStdout = true;
            continue;
        }
        // "2>&1" has been handled above, so an "&" directly after an operator here means another
        // form of handle duplication, such as "1>&2", which is refused.
        if (rest.compare(p, 1, "&") == 0) {
            r.error = "Unsupported redirection in the command " + quotedText;
            return r;
        }
        p = skipBlanks(rest, p);
        bool any = false;
        const std::string file = readWord(rest, p, any);
        // Reached by a missing name, by "" and by another operator following at once. `ok` is
        // still false, though the command may already be partly filled.
        if (file.empty()) {
            r.error = "A redirection without a file name in the command " + quotedText;
            return r;
        }
        switch (kind) {
        case Redirect::In:
            c.stdinFile = file;
            break;
        case Redirect::Out:
        case Redirect::OutAppend:
            c.stdoutFile = file;
            c.stdoutAppend = kind == Redirect::OutAppend;
            break;
        case Redirect::Err:
        case Redirect::ErrAppend:
            c.stderrFile = file;
            c.stderrAppend = kind == Redirect::ErrAppend;
            // The later stderr redirection wins: "2>&1 2> e" ends with the file, while "2> e 2>&1"
            // sets the flag again and leaves the file name unused.
            c.stderrToStdout = false;
            break;
        default:
            break;
        }
    }
    // An empty word is accepted as a later argument but not as the program.
    if (c.argv.empty() || c.argv.front().empty()) {
        r.error = "No program named in the command " + quotedText;
        return r;
    }
    r.ok = true;
    return r;
}

ProcessSpec CmdToProcessSpec(const CmdCommand& command, const std::string& exeDir, const std::string& workDir)
{
    ProcessSpec spec;
    spec.workDir = NativePath(workDir);
    if (!command.argv.empty()) {
        spec.program = ProgramPath(exeDir, command.argv.front());
        for (size_t i = 1; i < command.argv.size(); ++i)
            spec.args.push_back(NativePath(command.argv[i]));
    }
    // A name that starts with "/" once made native is used as it is; others are taken relative to
    // the working directory, not to `exeDir`.
    const auto file = [&](const std::string& name) {
        const std::string n = NativePath(name);
        return ResolvePathNoCase(!n.empty() && n.front() == '/' ? n : JoinPath(spec.workDir, n));
    };
    if (!command.stdinFile.empty())
        spec.stdinFile = file(command.stdinFile);
    if (!command.stdoutFile.empty()) {
        spec.out = StreamTarget::File;
        spec.outFile = file(command.stdoutFile);
        spec.outAppend = command.stdoutAppend;
    }
    // The flag is tested before the file name because parsing can leave both set.
    if (command.stderrToStdout) {
        spec.err = StreamTarget::Stdout;
    } else if (!command.stderrFile.empty()) {
        spec.err = StreamTarget::File;
        spec.errFile = file(command.stderrFile);
        spec.errAppend = command.stderrAppend;
    }
    return spec;
}

} // namespace nivor

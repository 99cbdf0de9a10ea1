/*
 * Builds the XML and properties texts of one document by appending to two strings in step, so the
 * order of calls is the order of the document. Each value goes through Open, which compares its
 * key with the remembered one and starts an element in both texts when it differs. Header has to
 * come before the first value and Finish after the last, since nothing already appended is moved.
 * Errors are kept, not returned, so a caller asks Failed() at the end.
 */
#include "export/paramsetwriter.h"

#include "shared/chooseformat.h"

#include <cmath>

namespace nivor {

std::string EscapeXml(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string OneLine(const std::string& text)
{
    std::string out = text;
    for (char& c : out) {
        if (c == '\r' || c == '\n')
            c = ' ';
    }
    return out;
}

// An earlier error stays in place, so the message names the first cause however many values fail
// after it.
void ParamSetWriter::Fail(const std::string& error)
{
    if (m_error.empty())
        m_error = error;
}

// Going from key "a" to "b" closes a's XML element. In the properties text the line break before
// the new key ends a's line, so that text has no break after its last value.
void ParamSetWriter::Open(const std::string& key)
{
    if (m_open && key == m_openKey)
        return;
    if (m_open)
        m_xml += "\t</qor:data>\n";
    m_xml += "\t<qor:data href=\"" + EscapeXml(key) + "\">\n";
    m_properties += "\n" + key + " = ";
    m_openKey = key;
    m_open = true;
}

void ParamSetWriter::Int(const std::string& key, int value)
{
    // Asked before Open, which changes m_openKey: afterwards the key would match every time and
    // even the first value would get a blank before it.
    const bool first = !(m_open && key == m_openKey);
    Open(key);
    const std::string text = std::to_string(value);
    m_xml += "\t   " + text + "\n";
    m_properties += (first ? "" : " ") + text;
}

void ParamSetWriter::IntPair(const std::string& key, int a, int b)
{
    const bool first = !(m_open && key == m_openKey);
    Open(key);
    m_xml += "\t   " + std::to_string(a) + "\t   " + std::to_string(b) + "\n";
    m_properties += (first ? "" : " ") + std::to_string(a) + " " + std::to_string(b);
}

void ParamSetWriter::FloatText(const std::string& key, float value, bool)
{
    // Tested before Open, so a refused value leaves no empty element behind; later values are
    // still appended.
    if (!std::isfinite(value)) {
        Fail("the value of \"" + key + "\" is not a number");
        return;
    }
    Open(key);
    // Every float format ends in two blanks, which also separate the values
    // on the properties line.
    const std::string text = FormatReal(value);
    m_xml += "\t   " + text + "\n";
    m_properties += text;
}

void ParamSetWriter::Float(const std::string& key, float value) { FloatText(key, value, true); }

void ParamSetWriter::IntArray(const std::string& key, const int* values, int count)
{
    for (int i = 0; i < count; ++i)
        Int(key, values[i]);
}

void ParamSetWriter::FloatArray(const std::string& key, const float* values, int count)
{
    for (int i = 0; i < count; ++i)
        Float(key, values[i]);
}

void ParamSetWriter::FloatByIndex(const std::string& key, int count, const float* values, const int* index)
{
    for (int i = 0; i < count; ++i)
        Float(key, values[index[i]]);
}

void ParamSetWriter::Header(const std::string& id, const std::string& shortDescription,
                            const std::string& fullDescription, const std::string& stamp, const std::string& period)
{
    m_xml += "<qor:paramset id=\"" + EscapeXml(id) + "\" xmlns:qor=\"" + kParamSetNamespace + "\">\n";
    m_xml += "\t<qor:description>\n";
    m_xml += "\t\t<qor:short>" + EscapeXml(shortDescription) + "</qor:short>\n";
    m_xml += "\t\t<qor:full>" + EscapeXml(fullDescription) + "</qor:full>\n";
    m_xml += " \t</qor:description>\n";
    m_xml += " \t<qor:version>\n";
    m_xml += " \t\t<qor:cdate>" + EscapeXml(stamp) + "</qor:cdate>\n";
    m_xml += " \t\t<qor:mdate>" + EscapeXml(stamp) + "</qor:mdate>\n";
    m_xml += " \t\t<qor:revision>1.0</qor:revision>\n";
    m_xml += " \t</qor:version>\n";
    m_xml += "\t<qor:data href=\"time\">\n";
    m_xml += period;
    m_xml += "  </qor:data>\n";
    m_properties += "# " + OneLine(id) + "\n";
    m_properties += "# " + OneLine(shortDescription) + "\n";
    m_properties += "# " + OneLine(fullDescription) + "\n";
    m_properties += "# " + OneLine(stamp) + "\n";
}

// Writes the closing tag without asking m_open, so at least one value must have been written
// before.
void ParamSetWriter::Finish()
{
    m_xml += "  </qor:data>\n";
    m_xml += "</qor:paramset>\n";
}

} // namespace nivor

#ifndef EXPORT_PARAMSETWRITER_H
#define EXPORT_PARAMSETWRITER_H

// The two texts of a parameter-set document, built side by side in memory:
// the XML document (elements "qor:data", one per key, a value per line) and
// the flat ".properties" text (one line per element: "key = values").
//
// Element grouping: the key of the open element is remembered; a value under
// the same key joins it, any other key closes it and opens a new one. So
//   Int("jgs", 366); Int("jgs", 366);           -> one element, two values
//   Float("plden", ..); Int("plform", ..); ...  -> one element per value
//
// Texts use "\n" here; the files get CR LF when they are written.
// A value that is not finite is never written: the writer records the first
// such key and the document fails (Failed()/Error()).

#include <string>

namespace nivor {

class ParamSetWriter {
public:
    void Int(const std::string& key, int value);
    void IntPair(const std::string& key, int first, int second);
    void Float(const std::string& key, float value);
    void IntArray(const std::string& key, const int* values, int count);
    void FloatArray(const std::string& key, const float* values, int count);
    void FloatByIndex(const std::string& key, int count, const float* values, const int* index);

    // Lines 1 to 13 of the document and the four comment lines of the
    // properties text. Descriptions are escaped for XML; in the comments a
    // line break becomes a blank, so no description can add a line or a key.
    void Header(const std::string& id, const std::string& shortDescription, const std::string& fullDescription,
                const std::string& stamp, const std::string& period);
    // Closes the last element and the set.
    void Finish();

    const std::string& Xml() const { return m_xml; }
    const std::string& Properties() const { return m_properties; }
    bool Failed() const { return !m_error.empty(); }
    const std::string& Error() const { return m_error; }
    void Fail(const std::string& error);

private:
    void Open(const std::string& key);
    void FloatText(const std::string& key, float value, bool first);

    std::string m_xml;
    std::string m_properties;
    std::string m_openKey;
    bool m_open = false;
    std::string m_error;
};

// "&<>\"'" as entities.
std::string EscapeXml(const std::string& text);
// CR and LF as blanks.
std::string OneLine(const std::string& text);
// The namespace of the set's elements.
inline constexpr const char* kParamSetNamespace = "http://qor.example.org/schema/paramset";

} // namespace nivor

#endif

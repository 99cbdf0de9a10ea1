#ifndef INPUT_NUTRIENTFIELDPAGE_H
#define INPUT_NUTRIENTFIELDPAGE_H

// A page of float fields of a site record, one edit each, declared as a table:
// the page copies the fields when its window is made, checks them on the way
// out (optionally within limits) and writes them back on Apply or OK. A
// page never shown writes nothing. The advanced nutrient pages are such
// pages.

#include "platform/propertypage.h"

#include <string>
#include <vector>

struct CMasterp;

struct NutrientField {
    int id;
    std::string group; // a title above the field when it starts a group ("" = none)
    std::string label;
    float& (*field)(CMasterp&);
    bool ranged = false;
    float min = 0, max = 0;
    std::string tip; // "" = none
};

class CNutrientFieldPage : public CPropertyPage {
    Q_OBJECT
public:
    // `site`: the site record whose fields the page edits.
    CNutrientFieldPage(CMasterp& site, int idd, const std::string& caption, const std::string& text,
                       std::vector<NutrientField> fields);

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnApply() override;
    void OnOK() override;

    // The page's value of a field, by edit id.
    float& Value(int id);
    float Value(int id) const { return const_cast<CNutrientFieldPage*>(this)->Value(id); }

protected:
    CMasterp& m_site;

    // The upper limit of field i; by default its table's.
    virtual float MaxOf(std::size_t i) const { return m_fields[i].max; }
    const std::vector<NutrientField>& Fields() const { return m_fields; }

private:
    std::vector<NutrientField> m_fields;
    std::vector<float> m_values;
};

#endif

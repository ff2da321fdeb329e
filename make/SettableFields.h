#pragma once
// The Make page's fields that a command line sets by name (qztool make --set
// NAME=TEXT), named as the QZ header names its values.
#include "make/MakePage.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace rv {

inline constexpr std::array<std::pair<std::string_view, MakeField>, 17> SettableFields = {{
    {"MolType", MakeField::MolType},     {"NMol1", MakeField::NMol1},   {"NMol2", MakeField::NMol2},
    {"NBond", MakeField::NBond},         {"NScene", MakeField::NScene}, {"Vlx1", MakeField::Vlx1},
    {"Vlx2", MakeField::Vlx2},           {"Vly1", MakeField::Vly1},     {"Vly2", MakeField::Vly2},
    {"Vlz1", MakeField::Vlz1},           {"Vlz2", MakeField::Vlz2},     {"Time0", MakeField::Time0},
    {"Dt", MakeField::Dt},               {"Color", MakeField::Color},   {"BondLength11", MakeField::BondLength11},
    {"BondLength12", MakeField::BondLength12}, {"BondLength22", MakeField::BondLength22},
}};

// The name of a field of SettableFields.
inline std::string_view FieldName(MakeField field)
{
    return std::ranges::find(SettableFields, field, &std::pair<std::string_view, MakeField>::second)->first;
}

} // namespace rv

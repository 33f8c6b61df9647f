#pragma once
// The state fields of the component's own controls and the component-wide state, read by
// the names that `print` uses: "Geaendert", "ItemDefs(8).Max", "Schnellwahl(2)",
// "LanguageCatalogue.Count", "PresetDefTable(3).var_name".

#include <optional>
#include <string>

#include "panel/velkaro.h"

namespace velkaro::app {

struct FieldPath {
    std::string name;          // "ItemDefs"
    std::optional<int> index;  // 8
    std::string member;        // "Max"; "Count" for a table's count
};

std::optional<FieldPath> parseFieldPath(const std::string& text);

// The printed value of a field, or nothing when the control has no such field. Throws
// std::out_of_range for an index outside the field's array.
std::optional<std::string> velkaroField(const Velkaro& page, const FieldPath& path);
std::optional<std::string> flagField(const Flag& flag, const FieldPath& path);
std::optional<std::string> selectionField(const Selection& selection, const FieldPath& path);
std::optional<std::string> flagSelectionField(const FlagSelection& panel, const FieldPath& path);
std::optional<std::string> componentField(const FieldPath& path);

}  // namespace velkaro::app

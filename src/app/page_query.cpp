/*
 * Reads values of the page by a textual path, and clicks controls or fetches their drawing by
 * name. query() splits the path at its first dot and tries the more special sources first: the
 * component's fields, then the fields of the component's own controls, then the properties of a
 * control found on the site. Names that lead nowhere end in a std::runtime_error built by
 * unknown().
 */
#include "app/page_query.h"

#include <stdexcept>

#include "app/script_values.h"
#include "app/state_fields.h"
#include "base/failure.h"

namespace velkaro::app {

namespace {

std::runtime_error unknown(const std::string& what) {
    return std::runtime_error(what);
}

// These values are printed by formatColour() instead of as plain numbers. The prefix test covers
// an indexed property such as TasteFarbe(3).
bool isColourProperty(const std::string& property) {
    return property == "ForeColor" || property == "BackColor" ||
           property.rfind("TasteFarbe(", 0) == 0;
}

// The component's own controls, by their name on the page.
bool isOwnControl(const std::string& name) {
    return name == "Velkaro" || name == "Flag" || name == "HeaderFlag" || name == "Selection" ||
           name == "FlagSelection";
}

// The site path of a control name: the page itself is "".
std::string sitePath(const std::string& control) {
    return control == "Velkaro" ? "" : control;
}

// An empty result lets query() go on to the control's properties. The last line takes any name not
// tested before it, so callers must check isOwnControl() first.
std::optional<std::string> ownField(Velkaro& page, const std::string& control,
                                    const FieldPath& field) {
    if (control == "Velkaro") return velkaroField(page, field);
    if (control == "Flag") return flagField(*page.Flag, field);
    if (control == "HeaderFlag") return flagField(*page.HeaderFlag, field);
    if (control == "Selection") return selectionField(*page.Selection, field);
    return flagSelectionField(*page.FlagSelection, field);
}

std::string controlProperty(PanelHost& host, runtime::Environment& environment,
                            const std::string& control, const std::string& property) {
    host::Control* target = host.site().find(sitePath(control));
    if (!target) throw unknown("no control " + control);
    Variant value;
    // A Failure from the control is turned into an error that names both control and property.
    try {
        value = target->property(property);
    } catch (const Failure&) {
        throw unknown(control + " has no property " + property);
    }
    if (isColourProperty(property)) return formatColour(value.toLong());
    if (property == "Picture") return environment.projectRelative(printed(value));
    return printed(value);
}

}  // namespace

std::string query(PanelHost& host, runtime::Environment& environment, const std::string& path) {
    const std::size_t dot = path.find('.');
    // Refuses a path without a dot and one that ends at its first dot, such as "Flag.".
    if (dot == std::string::npos || dot + 1 == path.size())
        throw unknown("expected CONTROL.PROPERTY: " + path);
    const std::string top = path.substr(0, dot);
    const std::string rest = path.substr(dot + 1);
    const auto field = parseFieldPath(rest);

    // Component is answered from fields alone, so the path ends here either way.
    if (top == "Component") {
        auto value = field ? componentField(*field) : std::nullopt;
        if (!value) throw unknown("the component has no field " + rest);
        return *value;
    }
    if (!isOwnControl(top)) return controlProperty(host, environment, top, rest);

    if (field) {
        // Fields come first, so a field hides a control property of the same name.
        if (auto value = ownField(host.page(), top, *field)) return *value;
    }
    // A child of one of the component's controls ("Selection.Fahne(2).Visible"), or a
    // property of the control itself.
    const std::size_t childDot = rest.find('.');
    // For "Selection.Fahne(2).Visible", rest is "Fahne(2).Visible" and childDot is 8, which gives
    // control "Selection.Fahne(2)" and property "Visible".
    if (childDot != std::string::npos && top != "Velkaro")
        return controlProperty(host, environment, top + "." + rest.substr(0, childDot),
                               rest.substr(childDot + 1));
    return controlProperty(host, environment, top, rest);
}

void click(PanelHost& host, const std::string& control) {
    const std::string footerKey = "Fußzeile.Taste(";
    // The prefix ends in "(", so a closing ")" is a further character and the length taken below
    // cannot go under zero.
    if (control.rfind(footerKey, 0) == 0 && control.back() == ')') {
        const std::string number =
            control.substr(footerKey.size(), control.size() - footerKey.size() - 1);
        int key = 0;
        // stoi throws on text without a number or one too large; key then stays 0 and fails the
        // range check.
        try {
            key = std::stoi(number);
        } catch (const std::exception&) {
        }
        // Printing the key back refuses spellings that stoi accepts: "07" and "7x" both read as 7
        // but differ from "7".
        if (key < 1 || key > 11 || std::to_string(key) != number)
            throw unknown("no footer key " + number);
        host.site().clickFooterKey(key);
        return;
    }
    if (!host.site().click(sitePath(control))) throw unknown("no control " + control);
}

std::vector<std::string> drawing(PanelHost& host, const std::string& control) {
    // Checked first, so that a control without a surface is an error and not mistaken for one with
    // nothing drawn.
    if (!host.site().surfaceOf(sitePath(control)))
        throw unknown(control + " has no drawing surface");
    return host.site().takeDrawing(sitePath(control));
}

}  // namespace velkaro::app

// SPDX-License-Identifier: MIT
#include "app/scripts/page_query.h"

#include <optional>
#include <stdexcept>

#include "app/scripts/script_values.h"
#include "base/failure.h"
#include "base/registration.h"
#include "base/text.h"
#include "host/user_control.h"

namespace velkaro::app {

namespace {

std::runtime_error unknown(const std::string& what) {
    return std::runtime_error(what);
}

// A failure other than an unknown name stops the script naming what failed.
std::runtime_error failed(const std::string& path, const Failure& failure) {
    return std::runtime_error(path + ": " + failure.description);
}

std::string printedAs(const Reading& reading, runtime::Environment& environment) {
    switch (reading.kind) {
        case Kind::Colour:
            return formatColour(reading.value.toLong());
        case Kind::Picture:
            return environment.projectRelative(printed(reading.value));
        default:
            return printed(reading.value);
    }
}

bool isPage(const std::string& control) {
    return equalsIgnoringCase(control, "Velkaro");
}

// The names the page registers: its state and public members, and those of its own
// controls as parts ("Flag.Phase", "Selection.Rahmen").
Registry pageNames(PanelHost& host) {
    Registry names;
    registerNames(host.page(), names);
    return names;
}

// The registered name at `path`, or nothing when none is registered there.
std::optional<Reading> registered(const Registry& names, const std::string& path,
                                  const std::string& shown) {
    try {
        return names.read(path);
    } catch (const Failure& failure) {
        if (failure.number == failures::propertyNotSupported().number) return std::nullopt;
        throw failed(shown, failure);
    }
}

// CONTROL.PROPERTY of a control of the page's composition; CONTROL may be a child of one
// of the component's controls ("Selection.Fahne(2).Visible").
std::string controlProperty(PanelHost& host, runtime::Environment& environment,
                            const std::string& path) {
    const std::size_t dot = path.rfind('.');
    const std::string control = path.substr(0, dot);
    const std::string property = path.substr(dot + 1);
    host::Control* target = host.driver().find(sitePath(control));
    if (!target) throw unknown("no control " + control);
    auto reading = registered(target->names(), property, path);
    if (!reading) throw unknown(control + " has no property " + property);
    return printedAs(*reading, environment);
}

// CONTROL.PROPERTY VALUE of one of the page's own controls, as the page sets the property
// its site gives the control ("Selection.Visible true"). The page's own controls are the
// children that lie on a site of their own.
void assignSiteProperty(PanelHost& host, const std::string& member,
                        const std::vector<Variant>& args) {
    const std::size_t dot = member.find('.');
    const std::string control = member.substr(0, dot);
    auto* site = dynamic_cast<host::UserControlSite*>(host.driver().find(control));
    if (site == nullptr || dot == std::string::npos || args.size() != 1)
        throw unknown("no public member " + member);
    try {
        site->names().set(member.substr(dot + 1), args[0]);
    } catch (const Failure& failure) {
        if (failure.number == failures::propertyNotSupported().number)
            throw unknown("no public member " + member);
        throw failed(member, failure);
    }
}

}  // namespace

std::string sitePath(const std::string& control) {
    return isPage(control) ? "" : control;
}

std::string query(PanelHost& host, runtime::Environment& environment, const std::string& path) {
    const std::size_t dot = path.find('.');
    if (dot == std::string::npos || dot + 1 == path.size())
        throw unknown("expected CONTROL.PROPERTY: " + path);
    const std::string top = path.substr(0, dot);
    const std::string rest = path.substr(dot + 1);

    if (equalsIgnoringCase(top, "Component")) {
        auto reading = registered(componentNames(), rest, path);
        if (!reading) throw unknown("the component has no field " + rest);
        return printedAs(*reading, environment);
    }
    if (auto reading = registered(pageNames(host), isPage(top) ? rest : path, path))
        return printedAs(*reading, environment);
    return controlProperty(host, environment, path);
}

void callMember(PanelHost& host, const std::string& member, const std::vector<Variant>& args) {
    const std::size_t dot = member.find('.');
    const std::string inPage =
        dot != std::string::npos && isPage(member.substr(0, dot)) ? member.substr(dot + 1) : member;
    try {
        pageNames(host).call(inPage, args);
    } catch (const Failure& failure) {
        if (failure.number != failures::propertyNotSupported().number)
            throw failed(member, failure);
        assignSiteProperty(host, member, args);
    }
}

void click(PanelHost& host, const std::string& control) {
    const std::string footerKey = "Fußzeile.Taste(";
    if (equalsIgnoringCase(control.substr(0, footerKey.size()), footerKey) &&
        control.back() == ')') {
        const std::string number =
            control.substr(footerKey.size(), control.size() - footerKey.size() - 1);
        int key = 0;
        try {
            key = std::stoi(number);
        } catch (const std::exception&) {
        }
        if (key < 1 || key > 11 || std::to_string(key) != number)
            throw unknown("no footer key " + number);
        host.driver().clickFooterKey(key);
        return;
    }
    if (!host.driver().click(sitePath(control))) throw unknown("no control " + control);
}

std::vector<std::string> drawing(PanelHost& host, const std::string& control) {
    if (!host.driver().surfaceOf(sitePath(control)))
        throw unknown(control + " has no drawing surface");
    return host.driver().takeDrawing(sitePath(control));
}

}  // namespace velkaro::app

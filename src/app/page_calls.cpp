/*
 * Calls public methods of the page by name, with arguments that arrive as Variants. callMember
 * looks the name up in a fixed table, checks the number of arguments and runs the entry's lambda,
 * which converts each argument to the type its method takes. An unknown name, a wrong count and a
 * Failure from the call all reach the caller as std::runtime_error with the member's name in the
 * text.
 */
#include "app/page_calls.h"

#include <functional>
#include <map>
#include <stdexcept>

#include "base/failure.h"

namespace velkaro::app {

namespace {

using Args = std::vector<Variant>;

// The lambdas index their arguments without a check, so arity must be at least the highest index
// used plus one: Rahmen reads a[3] and has 4.
struct Member {
    std::size_t arity;
    std::function<void(Velkaro&, const Args&)> call;
};

// Flag.Start BildName HintergrundFarbe Wert
void start(Flag& flag, const Args& a) {
    // Shared by Flag.Start and HeaderFlag.Start, whose table entries differ only in the object
    // they pass.
    flag.Start(a[0].toString(), a[1].toLong(), a[2].toBoolean());
}

const std::map<std::string, Member>& members() {
    // Built at the first call and kept for the rest of the run. The lambdas capture nothing and
    // get the page with each call, so the table stays valid when the page changes.
    static const std::map<std::string, Member> table = {
        {"Velkaro.FußzeileFreigabe",
         {1, [](Velkaro& v, const Args& a) { v.FußzeileFreigabe(a[0].toBoolean()); }}},
        {"Velkaro.Rahmen",
         {4, [](Velkaro& v, const Args& a) { v.Rahmen(a[0], a[1], a[2], a[3].toInteger()); }}},
        {"Velkaro.WerteLesen", {0, [](Velkaro& v, const Args&) { v.WerteLesen(); }}},
        {"Velkaro.EingabeDarstellen",
         {1, [](Velkaro& v, const Args& a) { v.EingabeDarstellen(a[0].toBoolean()); }}},
        {"Velkaro.FormatDatumAnzeigen",
         {0, [](Velkaro& v, const Args&) { v.FormatDatumAnzeigen(); }}},
        {"Velkaro.SpracheAnzeigen", {0, [](Velkaro& v, const Args&) { v.SpracheAnzeigen(); }}},
        {"Selection.Rahmen",
         {4, [](Velkaro& v,
                const Args& a) { v.Selection->Rahmen(a[0], a[1], a[2], a[3].toInteger()); }}},
        {"FlagSelection.Rahmen",
         {4, [](Velkaro& v,
                const Args& a) { v.FlagSelection->Rahmen(a[0], a[1], a[2], a[3].toInteger()); }}},
        {"Flag.Start", {3, [](Velkaro& v, const Args& a) { start(*v.Flag, a); }}},
        {"Flag.Enabled", {1, [](Velkaro& v, const Args& a) { v.Flag->Enabled(a[0].toBoolean()); }}},
        {"Flag.BackColor",
         {1, [](Velkaro& v, const Args& a) { v.Flag->BackColor(a[0].toLong()); }}},
        {"HeaderFlag.Start", {3, [](Velkaro& v, const Args& a) { start(*v.HeaderFlag, a); }}},
        {"HeaderFlag.Enabled",
         {1, [](Velkaro& v, const Args& a) { v.HeaderFlag->Enabled(a[0].toBoolean()); }}},
        {"HeaderFlag.BackColor",
         {1, [](Velkaro& v, const Args& a) { v.HeaderFlag->BackColor(a[0].toLong()); }}},
    };
    return table;
}

}  // namespace

void callMember(PanelHost& host, const std::string& member, const Args& args) {
    // The whole name must match, including case and the part before the dot: "Rahmen" alone is not
    // found.
    auto it = members().find(member);
    if (it == members().end()) throw std::runtime_error("no public member " + member);
    // Surplus arguments are refused as well as missing ones; Flag.Start with 2 or 4 gives
    // "Flag.Start takes 3 argument(s)".
    if (args.size() != it->second.arity)
        throw std::runtime_error(member + " takes " + std::to_string(it->second.arity) +
                                 " argument(s)");
    try {
        // The page is asked for only after both checks, so a refused call never touches it.
        it->second.call(host.page(), args);
    } catch (const Failure& failure) {
        throw std::runtime_error(member + ": " + failure.description);
    }
}

}  // namespace velkaro::app

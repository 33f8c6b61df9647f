// SPDX-License-Identifier: MIT
#pragma once
// The names through which scripts and late binding reach one object: its values, indexed
// values, parts and public members, each registered once with the kind that says how its
// value prints. Names compare with equalsIgnoringCase; an element is named with its index
// in brackets ("Schnellwahl(2)", "TasteBild(3)"), a name inside a part after a dot
// ("ItemDefs(8).Max", "LanguageCatalogue.Count"). The component's classes register their
// names beside their declarations (base/registration.h); a runtime control registers its
// properties in its constructor.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/variant.h"

namespace velkaro {

// How a value prints (kindName gives the kind's name).
enum class Kind {
    Number,   // an integer, a floating-point number or a Boolean
    Text,     // a string, as it is
    Colour,   // the Long R + 256 G + 65536 B, as R,G,B
    Picture,  // the full path of a loaded picture file, relative to the project
    Variant,  // whatever the value holds, by its type
};

const char* kindName(Kind kind);

struct Reading {
    Variant value;
    Kind kind = Kind::Variant;
};

class Registry {
  public:
    using Getter = std::function<Variant()>;
    using Setter = std::function<void(const Variant&)>;
    using IndexedGetter = std::function<Variant(std::int16_t index)>;
    using IndexedSetter = std::function<void(std::int16_t index, const Variant&)>;
    using Part = std::function<void(Registry& names)>;
    using IndexedPart = std::function<void(std::int16_t index, Registry& names)>;
    using Method = std::function<void(const std::vector<Variant>& arguments)>;

    // A value; without a setter it is read-only.
    void add(std::string name, Kind kind, Getter get, Setter set = {});
    // A value named with an index, Name(i). The getter and setter check the index.
    void addIndexed(std::string name, Kind kind, IndexedGetter get, IndexedSetter set = {});
    // Names reached after a dot, Name.Inner or Name(i).Inner: the function registers the
    // part's names (of element i) when a path reaches into it. One name may be registered
    // once plain and once indexed (a table's Count and its rows).
    void addPart(std::string name, Part part);
    void addIndexedPart(std::string name, IndexedPart part);
    // A public member, called with `arity` arguments (a property's assigned value last).
    void addMethod(std::string name, std::size_t arity, Method call);

    // The value at `path` and its kind. Throws Failure 438 when nothing of that shape is
    // registered under the name (an index missing, surplus or no integer); the getters' and
    // parts' own failures pass (Failure 9 for an index outside an array).
    Reading read(std::string_view path) const;
    Variant get(std::string_view path) const { return read(path).value; }
    // Assigns the value at `path`. Failure 438 as read(), 383 for a read-only value; the
    // setter's own failures (a value that does not convert) pass.
    void set(std::string_view path, const Variant& value) const;
    // Calls the member at `path`. Failure 438 as read(), 450 for a wrong number of
    // arguments; the member's own failures pass.
    void call(std::string_view path, const std::vector<Variant>& arguments) const;

    // One line per registered name, in the order registered, as a golden listing shows
    // them: "Visible: Number", "TasteBild(): Text", "ItemDefs().", "Rahmen/4" (a part's
    // own names are not listed).
    std::vector<std::string> listing() const;

  private:
    enum class Shape { Value, Part, Method };
    struct Entry {
        std::string name;
        Shape shape;
        bool indexed;
        Kind kind;
        Getter get;
        Setter set;
        IndexedGetter getAt;
        IndexedSetter setAt;
        Part part;
        IndexedPart partAt;
        std::size_t arity;
        Method method;
    };
    struct Found {
        const Entry* entry;
        std::int16_t index;
    };
    // The entry of `segment` ("Name" or "Name(i)") of the shape wanted; Failure 438 if none.
    Found find(std::string_view segment, Shape shape) const;
    // The registry and the last segment of `path`, after walking through its parts.
    template <class Use>
    auto atLast(std::string_view path, Use use) const;

    std::vector<Entry> entries_;
};

}  // namespace velkaro

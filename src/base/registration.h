// SPDX-License-Identifier: MIT
#pragma once
// Registration of a class's names beside their declarations. A class names itself once and
// follows each field, array, record and public member that scripts reach with one line:
//
//     class Selection {
//         VELKARO_NAMES(Selection);
//       public:
//         void Rahmen(const Variant& x1, const Variant& y1, const Variant& x2, std::int16_t y2);
//         VELKARO_METHOD(Rahmen);
//         bool WartetAufAuswahl = false;
//         VELKARO_FIELD(WartetAufAuswahl, Number);
//         std::array<std::int16_t, 5> Fahnen{};  // 1..4
//         VELKARO_ARRAY(Fahnen, Number, 1);
//
// registerNames(object, names) fills a registry with those names, bound to `object`. A
// struct that registers its own fields is a record: VELKARO_RECORDS(ItemDefs, 1) names
// ItemDefs(8).Max. A method's arguments convert from variants to its parameter types (a
// property assigned through a method takes the value last). Fields are read-only through
// the registry: what changes the state are the component's own procedures.
//
// The state shared by all controls ("Component") registers at namespace scope, beside its
// declaration, with the VELKARO_COMPONENT_* lines; componentNames() binds it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/failure.h"
#include "base/registry.h"

namespace velkaro {

// What `Class` registered, bound to one object of it.
template <class Class>
class Registrations {
  public:
    using Bind = std::function<void(Class& object, Registry& names)>;
    // Returns true, so that a registration can initialise a static member.
    static bool add(Bind bind) {
        list().push_back(std::move(bind));
        return true;
    }
    static void fill(Class& object, Registry& names) {
        for (const Bind& bind : list()) bind(object, names);
    }

  private:
    static std::vector<Bind>& list() {
        static std::vector<Bind> binds;
        return binds;
    }
};

template <class Class>
void registerNames(Class& object, Registry& names) {
    Registrations<Class>::fill(object, names);
}

// Adds a part of the component-wide state; returns true (see VELKARO_COMPONENT_VALUE).
bool registerComponent(std::function<void(Registry& names)> bind);
// The names of the component-wide state.
Registry componentNames();

namespace registration {

template <class T>
T fromVariant(const Variant& v) {
    if constexpr (std::is_same_v<T, bool>)
        return v.toBoolean();
    else if constexpr (std::is_same_v<T, std::int16_t>)
        return v.toInteger();
    else if constexpr (std::is_same_v<T, std::int32_t>)
        return v.toLong();
    else if constexpr (std::is_same_v<T, std::uint8_t>)
        return v.toByte();
    else if constexpr (std::is_same_v<T, float>)
        return v.toSingle();
    else if constexpr (std::is_same_v<T, double>)
        return v.toDouble();
    else if constexpr (std::is_same_v<T, std::string>)
        return v.toString();
    else
        return v;
}

// Element `i` of `elements`, counted from `first`; Failure 9 outside first .. N - 1.
template <class T, std::size_t N>
T& elementAt(std::array<T, N>& elements, int first, std::int16_t i) {
    if (i < first || static_cast<std::size_t>(i) >= N) throw failures::subscriptOutOfRange();
    return elements[static_cast<std::size_t>(i)];
}

template <class Class, class Member>
typename Registrations<Class>::Bind field(const char* name, Kind kind, Member Class::*member) {
    return [name, kind, member](Class& object, Registry& names) {
        const Member& value = object.*member;
        names.add(name, kind, [&value] { return Variant(value); });
    };
}

template <class Record>
Record& recordOf(Record& record) {
    return record;
}
// A record the object owns through a pointer; Failure 91 while there is none.
template <class Record>
Record& recordOf(std::unique_ptr<Record>& record) {
    if (!record) throw failures::objectNotSet();
    return *record;
}

template <class Class, class Member>
typename Registrations<Class>::Bind record(const char* name, Member Class::*member) {
    return [name, member](Class& object, Registry& names) {
        Member& value = object.*member;
        names.addPart(name, [&value](Registry& part) { registerNames(recordOf(value), part); });
    };
}

template <class Class, class T, std::size_t N>
typename Registrations<Class>::Bind array(const char* name, Kind kind,
                                          std::array<T, N> Class::*member, int first) {
    return [name, kind, member, first](Class& object, Registry& names) {
        std::array<T, N>& elements = object.*member;
        names.addIndexed(name, kind, [&elements, first](std::int16_t i) {
            return Variant(elementAt(elements, first, i));
        });
    };
}

template <class Class, class Record, std::size_t N>
typename Registrations<Class>::Bind records(const char* name, std::array<Record, N> Class::*member,
                                            int first) {
    return [name, member, first](Class& object, Registry& names) {
        std::array<Record, N>& elements = object.*member;
        names.addIndexedPart(name, [&elements, first](std::int16_t i, Registry& part) {
            registerNames(elementAt(elements, first, i), part);
        });
    };
}

template <class Class, class R>
typename Registrations<Class>::Bind getter(const char* name, Kind kind,
                                           R (Class::*member)() const) {
    return [name, kind, member](Class& object, Registry& names) {
        names.add(name, kind, [&object, member] { return Variant((object.*member)()); });
    };
}

// Calls `member` with the arguments converted to its parameters' types, each held as a
// value so that a parameter taken by reference has something to refer to.
template <class Class, class... Params, std::size_t... I>
void callConverted(Class& object, void (Class::*member)(Params...),
                   const std::vector<Variant>& arguments, std::index_sequence<I...>) {
    std::tuple<std::decay_t<Params>...> values{fromVariant<std::decay_t<Params>>(arguments[I])...};
    (object.*member)(std::get<I>(values)...);
}

template <class Class, class... Params>
typename Registrations<Class>::Bind method(const char* name, void (Class::*member)(Params...)) {
    return [name, member](Class& object, Registry& names) {
        names.addMethod(
            name, sizeof...(Params), [&object, member](const std::vector<Variant>& arguments) {
                callConverted(object, member, arguments, std::index_sequence_for<Params...>{});
            });
    };
}

// A component-wide table: Name.Count and what else the table registers, and its rows
// Name(i) through the table's own subscript (which fails with 9 outside its rows).
template <class Table>
void table(Registry& names, const char* name, Table& rows) {
    names.addPart(name, [&rows](Registry& part) { registerNames(rows, part); });
    names.addIndexedPart(name,
                         [&rows](std::int16_t i, Registry& part) { registerNames(rows(i), part); });
}

}  // namespace registration
}  // namespace velkaro

// Names the class whose names follow; once, in the class before them.
#define VELKARO_NAMES(Class) using NamedClass = Class

#define VELKARO_REGISTER_(id, bind)                    \
    static inline const bool velkaro_registered_##id = \
        ::velkaro::Registrations<NamedClass>::add(bind)

// A field printed as `kind` (Number, Text, Colour, Picture, Variant).
#define VELKARO_FIELD(member, kind)                                                          \
    VELKARO_REGISTER_(member, ::velkaro::registration::field(#member, ::velkaro::Kind::kind, \
                                                             &NamedClass::member))

// A field that is a record (or owns one through a std::unique_ptr): its names follow a dot.
#define VELKARO_RECORD(member) \
    VELKARO_REGISTER_(member, ::velkaro::registration::record(#member, &NamedClass::member))

// An array (a std::array) whose elements first .. size - 1 are named with their index.
#define VELKARO_ARRAY(member, kind, first)                                                   \
    VELKARO_REGISTER_(member, ::velkaro::registration::array(#member, ::velkaro::Kind::kind, \
                                                             &NamedClass::member, first))

// An array of records: Name(i).Field.
#define VELKARO_RECORDS(member, first) \
    VELKARO_REGISTER_(member, ::velkaro::registration::records(#member, &NamedClass::member, first))

// A value read through a const member function without arguments.
#define VELKARO_GETTER(member, kind)                                                          \
    VELKARO_REGISTER_(member, ::velkaro::registration::getter(#member, ::velkaro::Kind::kind, \
                                                              &NamedClass::member))

// A public method, or a property assigned through a method.
#define VELKARO_METHOD(member) \
    VELKARO_REGISTER_(member, ::velkaro::registration::method(#member, &NamedClass::member))

#define VELKARO_COMPONENT_(id, bind) \
    inline const bool velkaro_component_##id = ::velkaro::registerComponent(bind)

// A component-wide value: Component.Name reads `expression`.
#define VELKARO_COMPONENT_VALUE(name, kind, expression)                                         \
    VELKARO_COMPONENT_(name, [](::velkaro::Registry& names) {                                   \
        names.add(#name, ::velkaro::Kind::kind, [] { return ::velkaro::Variant(expression); }); \
    })

// Every name that the object `expression` registers, as names of the component.
#define VELKARO_COMPONENT_OBJECT(id, expression) \
    VELKARO_COMPONENT_(id, [](::velkaro::Registry& names) { registerNames(expression, names); })

// A component-wide table (see registration::table).
#define VELKARO_COMPONENT_TABLE(name)                         \
    VELKARO_COMPONENT_(name, [](::velkaro::Registry& names) { \
        ::velkaro::registration::table(names, #name, name);   \
    })

#pragma once
// Late-bound access to a control's properties by name, as the old runtime's late binding
// reaches them: one table per control, names compared without regard to letter case, an
// indexed property named with its index in brackets ("TasteBild(3)").

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/variant.h"

namespace velkaro::runtime {

class PropertyTable {
  public:
    using Getter = std::function<Variant()>;
    using Setter = std::function<void(const Variant&)>;
    using IndexedGetter = std::function<Variant(std::int16_t index)>;
    using IndexedSetter = std::function<void(std::int16_t index, const Variant&)>;

    // Adds a property; without a setter it is read-only.
    void add(std::string name, Getter get, Setter set = {});
    void addIndexed(std::string name, IndexedGetter get, IndexedSetter set = {});

    // The property's value. Throws Failure 438 when the table has no property of that name
    // (or the index is missing, surplus or no integer); the getter's own failures pass.
    Variant get(std::string_view name) const;
    // Assigns the property. Throws Failure 438 as get() does, 383 for a read-only property;
    // the setter's own failures (a value that does not convert) pass.
    void set(std::string_view name, const Variant& value) const;

  private:
    struct Entry {
        std::string name;
        bool indexed = false;
        Getter get;
        Setter set;
        IndexedGetter getAt;
        IndexedSetter setAt;
    };
    struct Found {
        const Entry* entry;
        std::int16_t index;
    };
    Found find(std::string_view name) const;

    std::vector<Entry> entries_;
};

}  // namespace velkaro::runtime

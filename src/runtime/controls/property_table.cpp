/*
 * Holds a control's properties as name and callback entries, and routes each read or write by name
 * through one lookup. That lookup splits off an index, picks the entry and rejects a mismatch, so
 * the callbacks run only once name and index form agree.
 */
#include "runtime/controls/property_table.h"

#include "base/failure.h"
#include "base/text.h"
#include "runtime/controls/indexed_name.h"

namespace velkaro::runtime {

void PropertyTable::add(std::string name, Getter get, Setter set) {
    entries_.push_back(Entry{std::move(name), false, std::move(get), std::move(set), {}, {}});
}

void PropertyTable::addIndexed(std::string name, IndexedGetter get, IndexedSetter set) {
    entries_.push_back(Entry{std::move(name), true, {}, {}, std::move(get), std::move(set)});
}

PropertyTable::Found PropertyTable::find(std::string_view name) const {
    const IndexedName parts = splitIndexedName(name);
    for (const Entry& entry : entries_) {
        if (!equalsIgnoringCase(entry.name, parts.base)) continue;
        // The first entry of the name decides: an indexed property named without an index, or a
        // plain one named with one, ends the search and fails.
        if (entry.indexed != parts.hasIndex || (parts.hasIndex && !parts.indexValid)) break;
        return Found{&entry, parts.index};
    }
    throw failures::propertyNotSupported();
}

Variant PropertyTable::get(std::string_view name) const {
    const Found found = find(name);
    return found.entry->indexed ? found.entry->getAt(found.index) : found.entry->get();
}

void PropertyTable::set(std::string_view name, const Variant& value) const {
    const Found found = find(name);
    // Checked first because calling an empty std::function would throw std::bad_function_call
    // instead of Failure 383.
    if (found.entry->indexed ? !found.entry->setAt : !found.entry->set)
        throw Failure(383, "Set not supported (read-only property)");
    if (found.entry->indexed)
        found.entry->setAt(found.index, value);
    else
        found.entry->set(value);
}

}  // namespace velkaro::runtime

// SPDX-License-Identifier: MIT
#include "base/registry.h"

#include "base/failure.h"
#include "base/indexed_name.h"
#include "base/text.h"

namespace velkaro {

// Stores names as entries of three shapes (value, part, method) and resolves dotted paths against
// them. read, set and call all go through atLast, which builds a temporary registry for each part
// on the way, and then find, which picks the entry for the last segment. Names are matched by a
// linear search in the order registered, and adding does not check for duplicates, so the first
// match wins.
void Registry::add(std::string name, Kind kind, Getter get, Setter set) {
    entries_.push_back(Entry{.name = std::move(name),
                             .shape = Shape::Value,
                             .indexed = false,
                             .kind = kind,
                             .get = std::move(get),
                             .set = std::move(set)});
}

void Registry::addIndexed(std::string name, Kind kind, IndexedGetter get, IndexedSetter set) {
    entries_.push_back(Entry{.name = std::move(name),
                             .shape = Shape::Value,
                             .indexed = true,
                             .kind = kind,
                             .getAt = std::move(get),
                             .setAt = std::move(set)});
}

void Registry::addPart(std::string name, Part part) {
    entries_.push_back(Entry{
        .name = std::move(name), .shape = Shape::Part, .indexed = false, .part = std::move(part)});
}

void Registry::addIndexedPart(std::string name, IndexedPart part) {
    entries_.push_back(Entry{
        .name = std::move(name), .shape = Shape::Part, .indexed = true, .partAt = std::move(part)});
}

void Registry::addMethod(std::string name, std::size_t arity, Method call) {
    entries_.push_back(Entry{.name = std::move(name),
                             .shape = Shape::Method,
                             .indexed = false,
                             .arity = arity,
                             .method = std::move(call)});
}

const char* kindName(Kind kind) {
    switch (kind) {
        case Kind::Number:
            return "Number";
        case Kind::Text:
            return "Text";
        case Kind::Colour:
            return "Colour";
        case Kind::Picture:
            return "Picture";
        case Kind::Variant:
            return "Variant";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}

std::vector<std::string> Registry::listing() const {
    std::vector<std::string> lines;
    for (const Entry& e : entries_) {
        const std::string name = e.name + (e.indexed ? "()" : "");
        switch (e.shape) {
            case Shape::Value:
                lines.push_back(name + ": " + kindName(e.kind));
                break;
            case Shape::Part:
                lines.push_back(name + ".");
                break;
            case Shape::Method:
                lines.push_back(name + "/" + std::to_string(e.arity));
                break;
        }
    }
    return lines;
}

// Matches shape and indexed flag as well as the name, so a table's plain part
// ("LanguageCatalogue.Count") and its rows ("LanguageCatalogue(2)") can share one name. The
// returned pointer refers into entries_ and holds only while this registry lives and gains no
// entries.
Registry::Found Registry::find(std::string_view segment, Shape shape) const {
    const IndexedName wanted = splitIndexedName(segment);
    // A bracketed index that is no 16-bit integer skips the search and ends in the same Failure
    // 438 as an unknown name.
    if (!wanted.hasIndex || wanted.indexValid) {
        for (const Entry& entry : entries_)
            if (entry.shape == shape && entry.indexed == wanted.hasIndex &&
                equalsIgnoringCase(entry.name, wanted.base))
                return Found{&entry, wanted.index};
    }
    throw failures::propertyNotSupported();
}

// Walks through the parts of `path` ("ItemDefs(8).Max" reaches into the part ItemDefs(8))
// and hands the registry that holds the last segment to `use`.
template <class Use>
auto Registry::atLast(std::string_view path, Use use) const {
    // Finds the first dot outside brackets, so a dot within an index does not split the path:
    // "ItemDefs(1.5).Max" splits before "Max", and find then refuses the index. With an unclosed
    // bracket no later dot counts, and the whole path is taken as the last segment.
    std::size_t dot = std::string_view::npos;
    for (std::size_t i = 0, depth = 0; i < path.size() && dot == std::string_view::npos; ++i) {
        if (path[i] == '(') ++depth;
        if (path[i] == ')' && depth > 0) --depth;
        if (path[i] == '.' && depth == 0) dot = i;
    }
    if (dot == std::string_view::npos) return use(*this, path);
    const Found found = find(path.substr(0, dot), Shape::Part);
    // The part's names are bound afresh on every access, so a record behind a pointer is looked up
    // at that moment. This registry lives only until the recursive call returns; `use` must not
    // hand out pointers into it.
    Registry inner;
    if (found.entry->indexed)
        found.entry->partAt(found.index, inner);
    else
        found.entry->part(inner);
    return inner.atLast(path.substr(dot + 1), use);
}

Reading Registry::read(std::string_view path) const {
    return atLast(path, [](const Registry& names, std::string_view last) {
        const Found found = names.find(last, Shape::Value);
        const Entry& e = *found.entry;
        return Reading{e.indexed ? e.getAt(found.index) : e.get(), e.kind};
    });
}

void Registry::set(std::string_view path, const Variant& value) const {
    atLast(path, [&value](const Registry& names, std::string_view last) {
        const Found found = names.find(last, Shape::Value);
        const Entry& e = *found.entry;
        // Checked before the call because an empty std::function would throw
        // std::bad_function_call instead of Failure 383.
        if (e.indexed ? !e.setAt : !e.set)
            throw Failure(383, "Set not supported (read-only property)");
        if (e.indexed)
            e.setAt(found.index, value);
        else
            e.set(value);
    });
}

void Registry::call(std::string_view path, const std::vector<Variant>& arguments) const {
    atLast(path, [&arguments](const Registry& names, std::string_view last) {
        const Entry& e = *names.find(last, Shape::Method).entry;
        // Methods bound by registration::method index the arguments without a bounds check, so the
        // count must match before the call.
        if (arguments.size() != e.arity)
            throw Failure(450, "Wrong number of arguments or invalid property assignment");
        e.method(arguments);
    });
}

}  // namespace velkaro

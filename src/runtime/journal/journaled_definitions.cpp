// SPDX-License-Identifier: MIT
#include "runtime/journal/journaled_definitions.h"

namespace velkaro::runtime {

namespace {

using Field = Variant host::DefinitionFields::*;

// The fields always shown, and those shown only when they changed, with their labels.
constexpr std::pair<const char*, Field> kShown[] = {{"Min", &host::DefinitionFields::min},
                                                    {"Max", &host::DefinitionFields::max},
                                                    {"Pass", &host::DefinitionFields::pass}};
// A new field needs only a line here: the loops in definitionChange() reach the fields through
// these member pointers.
constexpr std::pair<const char*, Field> kShownWhenChanged[] = {
    {"AbsMax", &host::DefinitionFields::absMax},
    {"AbsMin", &host::DefinitionFields::absMin},
    {"Offset", &host::DefinitionFields::offset}};

// Cells compare as the column stores a value: the page writes a Double where the column
// reads an Integer.
bool same(const Variant& a, const Variant& b) {
    if (a.isNull() || b.isNull()) return a.isNull() == b.isNull();
    try {
        return a.toDouble() == b.toDouble();
    } catch (const Failure&) {
        // Values that do not convert to a number compare by their printed text.
        return printed(a) == printed(b);
    }
}

}  // namespace

Change definitionChange(const host::DefinitionWrite& write) {
    DefinitionFields before, after;
    bool anyChange = false;
    auto add = [&](const char* label, Field field) {
        before.emplace_back(label, write.before.*field);
        after.emplace_back(label, write.after.*field);
    };
    // These go in even when unchanged, to give context: if only Offset changes, the row still
    // shows Min, Max and Pass, followed by Offset.
    for (const auto& [label, field] : kShown) {
        add(label, field);
        anyChange |= !same(write.before.*field, write.after.*field);
    }
    for (const auto& [label, field] : kShownWhenChanged) {
        if (same(write.before.*field, write.after.*field)) continue;
        add(label, field);
        anyChange = true;
    }
    // Without this, a write that stores the same values would still yield a row; the empty kind
    // tells the subscriber to skip it.
    if (!anyChange) return {};
    return definitionChange(printed(write.setting), before, after);
}

// The callback holds a reference to the journal, not to this object, and passes all changes of one
// write-back in a single record() call.
JournaledDefinitions::JournaledDefinitions(DefinitionWrites& writes, Journal& journal)
    : writes_(writes),
      subscription_(writes.subscribe([&journal](const std::vector<host::DefinitionWrite>& all) {
          std::vector<Change> changes;
          for (const host::DefinitionWrite& write : all) {
              Change change = definitionChange(write);
              if (change.kind.empty()) continue;
              changes.push_back(std::move(change));
          }
          journal.record(changes);
      })) {}

// Must unsubscribe, or later writes would still reach the journal through the callback.
JournaledDefinitions::~JournaledDefinitions() {
    writes_.unsubscribe(subscription_);
}

}  // namespace velkaro::runtime

// SPDX-License-Identifier: MIT
#include "runtime/fleet/definition_observer.h"

#include <optional>

#include "base/failure.h"

namespace velkaro::runtime::fleet {

namespace {

// Names one state of a row, before or after the write. Every field must convert: a single one that
// fails drops the whole state.
std::optional<StoredDefinition> definitionOf(const host::DefinitionWrite& write,
                                             const host::DefinitionFields& fields) {
    try {
        StoredDefinition d;
        d.machineType = write.machineType.toString();
        d.key = {write.setting.toString(), fields.offset.toInteger()};
        d.values = {fields.min.toDouble(), fields.max.toDouble(), fields.pass.toInteger(),
                    fields.absMin.toDouble(), fields.absMax.toDouble()};
        return d;
    } catch (const Failure&) {
        return std::nullopt;  // a row the fleet cannot name is not shared
    }
}

}  // namespace

// The callback captures this object, which is why it can not be copied and must unsubscribe when
// destroyed.
DefinitionObserver::DefinitionObserver(DefinitionWrites& writes)
    : writes_(writes),
      subscription_(writes.subscribe(
          [this](const std::vector<host::DefinitionWrite>& all) { written(all); })) {}

DefinitionObserver::~DefinitionObserver() {
    writes_.unsubscribe(subscription_);
}

void DefinitionObserver::written(const std::vector<host::DefinitionWrite>& all) const {
    std::vector<StoredDefinition> changed;
    for (const host::DefinitionWrite& write : all) {
        const std::optional<StoredDefinition> old = definitionOf(write, write.before);
        const std::optional<StoredDefinition> stored = definitionOf(write, write.after);
        // Both states must be nameable. The absolute limits are not compared: a row where only
        // absMax went from 100 to 120 is not handed on, though a changed row carries its limits
        // along.
        if (old && stored &&
            (stored->key != old->key || stored->values.min != old->values.min ||
             stored->values.max != old->values.max || stored->values.pass != old->values.pass))
            changed.push_back(*stored);
    }
    // A write-back without a relevant change does not call the listener.
    if (!changed.empty() && listener_) listener_(changed);
}

}  // namespace velkaro::runtime::fleet

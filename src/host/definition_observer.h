// SPDX-License-Identifier: MIT
#pragma once
// What the page tells the host of the preset definitions it stores: the host's parts that
// follow them (a journal of changes, a line of panels that share them) hear of each
// write-back once it is committed, and need not know the page's table to do so.

#include <vector>

#include "base/variant.h"
#include "host/interface.h"

namespace velkaro::host {

// The fields of a definition that the page writes, each as the database holds it (Null for
// an empty cell).
struct DefinitionFields {
    Variant offset, min, max, pass, absMin, absMax;
};

// One stored definition: the machine type and the setting it belongs to, and its fields as
// they were read and as they were written.
struct DefinitionWrite {
    Variant machineType, setting;
    DefinitionFields before, after;
};

class DefinitionObserver {
  public:
    VELKARO_INTERFACE(DefinitionObserver);
    // The definitions one write-back stored, in the order written, told after its
    // transaction committed. Never throws.
    virtual void definitionsWritten(const std::vector<DefinitionWrite>& written) = 0;
};

}  // namespace velkaro::host

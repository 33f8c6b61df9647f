// SPDX-License-Identifier: MIT
#pragma once
// The property block of a catalogue entry (its LvProp value): a signature ("KKD" in Jet 3,
// "MR2" in Jet 4), a chunk of property names, and a chunk of the values of the object
// itself. Each chunk begins with its length and its type.

#include <vector>

#include "page_format.h"

namespace velkaro::jet_writer {

Bytes propertyBlock(const PageFormat& format, const std::vector<Property>& properties);

}  // namespace velkaro::jet_writer

// SPDX-License-Identifier: MIT
#pragma once
// Text as Jet stores it: Jet 3 in the code page CP1252, Jet 4 in UCS-2, its values
// compressed to one byte a character where every character allows it.

#include <string>

#include "page_format.h"

namespace velkaro::jet_writer {

// A Text or Memo value, from UTF-8. Throws std::invalid_argument for invalid UTF-8 and for
// a character the format cannot store.
Bytes storedText(const PageFormat& format, const std::string& utf8);

// A name in a table definition or a property: CP1252 in Jet 3, UCS-2 (never compressed) in
// Jet 4.
Bytes storedName(const PageFormat& format, const std::string& utf8);

// The number of characters of `utf8`.
std::size_t characterCount(const std::string& utf8);

}  // namespace velkaro::jet_writer

// SPDX-License-Identifier: MIT
#pragma once
// The Jet databases of the converter's tests.

#include <string>
#include <vector>

#include "jet_writer.h"

namespace velkaro::jet_writer {

struct Fixture {
    std::string fileName;
    Bytes bytes;
};

// shop-jet3.mdb: a small shop in Jet 3, six tables (among them `Order Details` and
//   `Umsätze`) with Text, Byte, Integer, Long Integer, Boolean, Single, Double, Currency,
//   Date/Time, Binary, Memo and OLE columns; rows over several data pages, Memo and OLE
//   values in the row, on a long-value page and chained over several.
// dates-jet4.mdb: Jet 4, the table `DateTest` with dates in the years 632 to 9999, most of
//   them beyond what mdbtools renders, and text in both of Jet 4's encodings.
// damaged-unbounded-memory.mdb: dates-jet4.mdb with the first value chunk of DateTest's
//   properties made zero bytes long, the damage a fuzzer once found: mdbtools then reads
//   the chunk again and again and allocates without end.
std::vector<Fixture> jetFixtures();

}  // namespace velkaro::jet_writer

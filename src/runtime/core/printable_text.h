// SPDX-License-Identifier: MIT
#pragma once
// Text made fit for one line of a report, of the error-report log and of standard error,
// whatever its origin (a broker's payload, a file's name): line breaks become blanks, and
// every other control character (C0, DEL, and C1 as UTF-8 writes it) is written as \xHH
// (C1 as \u00HH), so that such text can neither break a line of the log, nor drive a
// terminal, nor forge an entry of the journal.

#include <string>
#include <string_view>

namespace velkaro::runtime {

std::string printableLine(std::string_view text);

}  // namespace velkaro::runtime

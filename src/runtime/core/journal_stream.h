// SPDX-License-Identifier: MIT
#pragma once
// Whether standard error is systemd's journal, so that a line written there may begin with
// its syslog priority ("<3>" an error, "<4>" a warning), which the journal takes off and keeps.

namespace velkaro::runtime {

// True when JOURNAL_STREAM ("DEVICE:INODE") names the very stream standard error is.
bool standardErrorIsJournal();

}  // namespace velkaro::runtime

// SPDX-License-Identifier: MIT
#pragma once
// The journal's bound, section [Journal] of "velkaro-project.ini":
//
//     [Journal]
//     KeepDays=365        ; rows older than this many days (by the run's clock) are archived
//     KeepRows=1000000    ; and so are the oldest rows beyond this many
//
// Archived rows are moved, not deleted, to a dated archive file beside the journal
// (docs/runtime-services.md says how to read it).

#include <cstdint>

#include "runtime/core/settings_file.h"

namespace velkaro::runtime {

struct JournalLimits {
    int keepDays = 365;
    std::int64_t keepRows = 1'000'000;
};

// The limits of the project's [Journal] section, each line it refuses (an unknown key, a
// value that is no whole number from 1 on) told and skipped.
JournalLimits readJournalSettings(const SettingsSection& section, SettingsDiagnostics& diagnostics);

}  // namespace velkaro::runtime

// SPDX-License-Identifier: MIT
#pragma once
// Who sets the access level, section [Access] of "velkaro-project.ini":
//
//     [Access]
//     Source=login       ; login (the default): the login view on footer key 3;
//                        ; machine: the machine's key switch, bound to the level's
//                        ; variable; both: the higher of the two
//     BaseLevel=0        ; the level when nobody is logged in, 0 to 5 (0)
//     IdleLogout=10      ; minutes without a touch until a login ends, 0 for never (10)

#include "runtime/core/settings_file.h"

namespace velkaro::runtime::access {

enum class LevelSource { Login, Machine, Both };

struct AccessSettings {
    LevelSource source = LevelSource::Login;
    int baseLevel = 0;
    int idleLogoutMinutes = 10;
};

// The settings of the project's [Access] section, each line it refuses (an unknown key, an
// unusable value) told and skipped.
AccessSettings readAccessSettings(const SettingsSection& section, SettingsDiagnostics& diagnostics);

}  // namespace velkaro::runtime::access

// SPDX-License-Identifier: MIT
#pragma once
// The texts of the login: the login view's captions and the notices of logins, logouts
// and refusals, in the current language of the project's text catalogue under the keys
// "Login.1" to "Login.17", in English where the project has none.

#include <string>
#include <vector>

#include "runtime/core/text_catalogue.h"

namespace velkaro::runtime::access {

enum class AccessText {
    Title = 1,
    User,
    Secret,
    Ok,
    Cancel,
    Logout,
    Refused,         // the name and the secret do not match, without saying which
    LockedOut,       // %1: the seconds the login waits
    Waiting,         // %1: the seconds the login still waits
    SetOnMachine,    // the level comes from the machine's key switch
    LoggedIn,        // %1: the user, %2: the level
    LoggedOut,       // %1: the level
    IdleLoggedOut,   // %1: the minutes without a touch, %2: the level
    UsersUnusable,   // the users file is refused (its reason is an error report)
    NoUsers,         // the project has no users
    CurrentUser,     // %1: the user, %2: the level
    NobodyLoggedIn,  // %1: the level
};

// The text in the current language, each "%n" replaced by values[n - 1].
std::string accessText(const TextCatalogue& texts, AccessText which,
                       const std::vector<std::string>& values = {});

}  // namespace velkaro::runtime::access

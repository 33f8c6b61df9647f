// SPDX-License-Identifier: MIT
#include "runtime/access/access_texts.h"

namespace velkaro::runtime::access {

namespace {

// The fallback for a project without its own text. The %1 and %2 in it have to agree with the
// order of values that the enumeration notes for each text.
const char* english(AccessText which) {
    switch (which) {
        case AccessText::Title:
            return "Log in";
        case AccessText::User:
            return "User";
        case AccessText::Secret:
            return "Secret";
        case AccessText::Ok:
            return "OK";
        case AccessText::Cancel:
            return "Cancel";
        case AccessText::Logout:
            return "Log out";
        case AccessText::Refused:
            return "Not logged in: user and secret do not match";
        case AccessText::LockedOut:
            return "Too many wrong tries: the login waits %1 s";
        case AccessText::Waiting:
            return "The login waits another %1 s";
        case AccessText::SetOnMachine:
            return "The access level is set on the machine";
        case AccessText::LoggedIn:
            return "Logged in: %1, access level %2";
        case AccessText::LoggedOut:
            return "Logged out: access level %1";
        case AccessText::IdleLoggedOut:
            return "Logged out after %1 min without a touch: access level %2";
        case AccessText::UsersUnusable:
            return "The users of this panel cannot be read: see the error reports";
        case AccessText::NoUsers:
            return "No user is set up on this panel";
        case AccessText::CurrentUser:
            return "%1 is logged in: access level %2";
        case AccessText::NobodyLoggedIn:
            return "Nobody is logged in: access level %1";
    }
    // Reached only by a number outside the enumeration, since each enumerator returns above.
    return "";
}

}  // namespace

// The enumerator's number is the catalogue key: Refused is 7 and so "Login.7". Reordering the
// enumeration, or inserting in its middle, would make existing catalogues show the wrong texts.
// With the values "anna" and "3", the English LoggedIn reads "Logged in: anna, access level 3".
std::string accessText(const TextCatalogue& texts, AccessText which,
                       const std::vector<std::string>& values) {
    return texts.textOr("Login." + std::to_string(static_cast<int>(which)), english(which), values);
}

}  // namespace velkaro::runtime::access

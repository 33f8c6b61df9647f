// SPDX-License-Identifier: MIT
#pragma once
// The users of a project: the file "velkaro-users" at the project's root, which an engineer
// prepares on the desk with velkaro-panel --add-user, --remove-user and --list-users. One
// user a line, NAME:LEVEL:HASH (the access level 0 to 5 and the crypt(3) hash of the
// secret, secret_hash.h); lines that begin with "#" and blank lines are comments:
//
//     # Users of the panel: NAME:LEVEL:HASH
//     anna:3:$y$j9T$...
//
// The file holds hashes only, and only its owner may read or write it (mode 0600): a file
// that others may read or write is refused, as is a damaged one, never taken as "no users".

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace velkaro::runtime::access {

inline constexpr const char* kUsersFile = "velkaro-users";
inline constexpr int kHighestLevel = 5;

struct User {
    std::string name;
    int level = 0;
    std::string hash;
};

// Why a users file cannot be used; what() names the file and the reason.
class UsersFileRefused : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The users of the file at `path` in its order; none when there is no file. Throws
// UsersFileRefused for something that is no normal file, a file that others than its owner
// may read or write, one that cannot be read, and a damaged line (its number and what is
// wrong: no NAME:LEVEL:HASH, an unusable name, a level outside 0 to 5, a hash crypt(3)
// does not take, a name given twice).
std::vector<User> readUsers(const std::string& path);

// Replaces the file at `path` with `users`, crash-safely (a new file of mode 0600 in the same
// directory, flushed, renamed over it). Throws UsersFileRefused when it cannot be written.
void writeUsers(const std::string& path, const std::vector<User>& users);

// Why `name` cannot be a user's name, or nothing: 1 to 32 bytes of printable text without
// blanks or ":".
std::optional<std::string> refusedName(const std::string& name);
// Why `secret` cannot be a user's secret, or nothing: 4 to 64 digits and letters (a-z, A-Z),
// which the login view's keypad can type.
std::optional<std::string> refusedSecret(const std::string& secret);

}  // namespace velkaro::runtime::access

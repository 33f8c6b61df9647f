// SPDX-License-Identifier: MIT
#pragma once
// The users of a project, from the command line: velkaro-panel --project DIR --add-user
// NAME --level N (the secret read as one line from standard input, never from the command
// line; on a terminal without echo), --remove-user NAME and --list-users (names and levels,
// one user a line, "NAME LEVEL"). Each returns the exit status: 0 done, 1 refused with one
// line on `err` (a name taken or unknown, a secret the keypad cannot type, a users file that
// cannot be used).

#include <iosfwd>
#include <string>

namespace velkaro::app {

int addUser(const std::string& project, const std::string& name, int level, std::istream& in,
            std::ostream& out, std::ostream& err);
int removeUser(const std::string& project, const std::string& name, std::ostream& out,
               std::ostream& err);
int listUsers(const std::string& project, std::ostream& out, std::ostream& err);

}  // namespace velkaro::app

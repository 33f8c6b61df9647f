// SPDX-License-Identifier: MIT
#include "app/user_commands.h"

#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>

#include "runtime/access/secret_hash.h"
#include "runtime/access/users_file.h"

namespace velkaro::app {

namespace {

namespace access = runtime::access;

// Adds, removes and lists the users kept in one file inside the project directory. A change reads
// the whole list, alters it in memory and writes it back as the last step, so a refusal before
// that leaves the file as it was. Refusals found here and runtime errors thrown by the file access
// both end in refuse(), which supplies the message and the exit status.
std::string usersFile(const std::string& project) {
    return (std::filesystem::path(project) / access::kUsersFile).string();
}

// Keeps the terminal from echoing while it lives.
class NoEcho {
  public:
    // off_ first tells whether the settings could be saved, then whether echo was really switched
    // off. It must stay declared after saved_, whose initialiser would otherwise wipe what
    // tcgetattr stored.
    explicit NoEcho(int fd) : fd_(fd), off_(tcgetattr(fd, &saved_) == 0) {
        if (!off_) return;
        termios quiet = saved_;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        off_ = tcsetattr(fd_, TCSAFLUSH, &quiet) == 0;
    }
    // Restores the terminal just when the constructor changed it; TCSAFLUSH also drops input typed
    // but not yet read.
    ~NoEcho() {
        if (off_) tcsetattr(fd_, TCSAFLUSH, &saved_);
    }
    // A copy would restore the terminal a second time, perhaps while the other object still needs
    // echo off.
    NoEcho(const NoEcho&) = delete;
    NoEcho& operator=(const NoEcho&) = delete;

  private:
    int fd_;
    termios saved_{};
    bool off_;
};

// One line of standard input without its line end; nothing at the end of the input.
std::optional<std::string> secretLine(const std::string& name, std::istream& in,
                                      std::ostream& err) {
    // The prompt and the echo switch apply to std::cin on a terminal; a pipe or another stream is
    // read silently.
    const bool terminal = &in == &std::cin && isatty(STDIN_FILENO);
    std::optional<NoEcho> quiet;
    if (terminal) {
        err << "Secret of " << name << " (4 to 64 digits and letters): " << std::flush;
        quiet.emplace(STDIN_FILENO);
    }
    std::string line;
    const bool read = static_cast<bool>(std::getline(in, line));
    // The Enter key was not echoed either, so the cursor is still on the prompt's line.
    if (terminal) err << '\n';
    if (!read) return std::nullopt;
    // getline removes the line feed but leaves the carriage return of a CRLF ending, which would
    // become part of the secret.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

int refuse(std::ostream& err, const std::string& reason) {
    err << "velkaro-panel: " << reason << '\n';
    return 1;
}

}  // namespace

int addUser(const std::string& project, const std::string& name, int level, std::istream& in,
            std::ostream& out, std::ostream& err) {
    if (const auto why = access::refusedName(name)) return refuse(err, *why);
    const std::string path = usersFile(project);
    try {
        std::vector<access::User> users = access::readUsers(path);
        // Checked before the secret is asked for, so nobody types one for a name that is taken.
        if (std::any_of(users.begin(), users.end(),
                        [&](const access::User& user) { return user.name == name; }))
            return refuse(err, "the project has a user " + name +
                                   " already; --remove-user it first to give it anew");
        const std::optional<std::string> secret = secretLine(name, in, err);
        if (!secret) return refuse(err, "no secret on standard input");
        if (const auto why = access::refusedSecret(*secret)) return refuse(err, *why);
        // What goes into the list is the result of hashSecret(), not the text typed.
        users.push_back({name, level, access::hashSecret(*secret)});
        access::writeUsers(path, users);
    } catch (const std::runtime_error& refusal) {
        return refuse(err, refusal.what());
    }
    out << "velkaro-panel: " << name << " may log in with access level " << level << '\n';
    return 0;
}

int removeUser(const std::string& project, const std::string& name, std::ostream& out,
               std::ostream& err) {
    const std::string path = usersFile(project);
    try {
        std::vector<access::User> users = access::readUsers(path);
        // remove_if moves the users to keep to the front and returns where they end; the list
        // keeps its length until erase() cuts the tail. If nothing matched, that point is end()
        // and the file is not rewritten.
        const auto gone = std::remove_if(users.begin(), users.end(), [&](const access::User& user) {
            return user.name == name;
        });
        if (gone == users.end()) return refuse(err, "the project has no user " + name);
        users.erase(gone, users.end());
        access::writeUsers(path, users);
    } catch (const std::runtime_error& refusal) {
        return refuse(err, refusal.what());
    }
    out << "velkaro-panel: " << name << " may no longer log in\n";
    return 0;
}

int listUsers(const std::string& project, std::ostream& out, std::ostream& err) {
    try {
        for (const access::User& user : access::readUsers(usersFile(project)))
            out << user.name << ' ' << user.level << '\n';
    } catch (const std::runtime_error& refusal) {
        return refuse(err, refusal.what());
    }
    return 0;
}

}  // namespace velkaro::app

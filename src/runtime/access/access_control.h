// SPDX-License-Identifier: MIT
#pragma once
// Who is logged in at the panel, and the access level that follows: a login with a user's
// name and secret (users_file.h) gives the user's level, a logout or IdleLogout minutes
// without a touch give the project's base level ([Access], access_settings.h). With
// Source=machine the machine's key switch sets the level and a login is refused; with
// Source=both the level is the higher of the machine's and the login's (level_variables.h).
//
// A refusal never says whether the name or the secret was wrong. After every fifth wrong
// try in a row the login waits, 30 s the first time and twice as long each time after,
// at most 16 minutes, until a login succeeds. Each login, logout, refusal and wait is
// recorded (never the secret) and told to the operator as a notice in the current language.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/access/access_settings.h"
#include "runtime/core/listener_list.h"
#include "runtime/core/notices.h"
#include "runtime/core/scheduler.h"
#include "runtime/core/text_catalogue.h"

namespace velkaro::runtime::access {

// What a login gave.
enum class Outcome { LoggedIn, Refused, Waiting, SetOnMachine, UsersUnusable };

// A login, logout, refused try or wait as the journal of changes keeps it: what happened,
// the user as named, and the level reached (a login), left (a logout), asked for (a refused
// try of a user's name; the level held for a name that is no user's) or held (a lockout).
struct AccessEvent {
    enum class What { Login, Logout, IdleLogout, Refused, Lockout };
    What what;
    std::string user;
    int level;
};

class AccessControl {
  public:
    static constexpr int kTriesBeforeWaiting = 5;
    static constexpr int kFirstWaitSeconds = 30;
    static constexpr int kLongestWaitSeconds = 960;

    struct Hooks {
        // The level as the page reads it now, or nothing when it cannot be read.
        std::function<std::optional<int>()> readLevel;
        // Sets the level's variable (Source=login only).
        std::function<void(std::int16_t level)> setLevel;
        // Records an event in the journal.
        std::function<void(const AccessEvent& event)> record;
        // Reports why the users file cannot be used, once until it can be again.
        std::function<void(const std::string& reason)> report;
    };

    // The users are read from `usersPath` at each login, so that a user added on the desk
    // logs in without a restart. Every reference must outlive the control.
    AccessControl(AccessSettings settings, std::string usersPath, Scheduler& scheduler,
                  OperatorNotices& notices, const TextCatalogue& texts, Hooks hooks);
    ~AccessControl();
    AccessControl(const AccessControl&) = delete;
    AccessControl& operator=(const AccessControl&) = delete;

    const AccessSettings& settings() const { return settings_; }

    // The names of the project's users in the file's order, or nothing when the users file
    // is refused (reported as for a login).
    std::optional<std::vector<std::string>> userNames();

    // The operator logs in as `name` with `secret`.
    Outcome login(const std::string& name, const std::string& secret);
    // The operator logs out: the base level.
    void logout();
    // The operator touched the panel: the time without a touch starts again.
    void touched();

    // The user logged in, "" for none.
    const std::string& user() const { return user_; }
    // The level as the page reads it (readLevel), or the login's when it cannot be read.
    int level() const;
    // The level the login gives: the user's, or the base level while nobody is logged in.
    int loginLevel() const { return loginLevel_; }
    // The seconds the login still waits, 0 when it takes a try.
    int waitingSeconds() const { return waitingSeconds_; }

    // What a listener hears: the level changed (the page is to be created again), or only
    // what the login view shows (the wait counting down).
    enum class Change { Level, View };
    int addListener(std::function<void(Change)> listener) {
        return listeners_.add(std::move(listener));
    }
    void removeListener(int id) { listeners_.remove(id); }

  private:
    void refuse(const std::string& name, int askedLevel);
    void changeLevel(AccessEvent::What what, std::string user, int level);
    void startWaiting();
    void tick();
    void armIdleLogout();
    void stopTimer(std::optional<Scheduler::TimerId>& timer);

    AccessSettings settings_;
    std::string usersPath_;
    Scheduler& scheduler_;
    OperatorNotices& notices_;
    const TextCatalogue& texts_;
    Hooks hooks_;
    std::string user_;
    int loginLevel_;
    int wrongTries_ = 0;
    int nextWaitSeconds_ = kFirstWaitSeconds;
    int waitingSeconds_ = 0;
    std::string lastReport_;
    std::optional<Scheduler::TimerId> waitTimer_;
    std::optional<Scheduler::TimerId> idleTimer_;
    ListenerList<Change> listeners_;
};

}  // namespace velkaro::runtime::access

// SPDX-License-Identifier: MIT
#include "runtime/access/access_control.h"

#include <algorithm>
#include <utility>

#include "runtime/access/access_texts.h"
#include "runtime/access/secret_hash.h"
#include "runtime/access/users_file.h"

namespace velkaro::runtime::access {

namespace {

constexpr int kSecondMs = 1000;
constexpr int kMinuteMs = 60 * kSecondMs;

}  // namespace

// Starts at the base level without writing the level variable, recording an event or notifying a
// listener; those steps happen only in changeLevel.
AccessControl::AccessControl(AccessSettings settings, std::string usersPath, Scheduler& scheduler,
                             OperatorNotices& notices, const TextCatalogue& texts, Hooks hooks)
    : settings_(settings),
      usersPath_(std::move(usersPath)),
      scheduler_(scheduler),
      notices_(notices),
      texts_(texts),
      hooks_(std::move(hooks)),
      loginLevel_(settings.baseLevel) {}

// Both timer callbacks capture this, so neither timer may outlive the object.
AccessControl::~AccessControl() {
    stopTimer(waitTimer_);
    stopTimer(idleTimer_);
}

int AccessControl::level() const {
    const std::optional<int> read = hooks_.readLevel ? hooks_.readLevel() : std::nullopt;
    return read.value_or(loginLevel_);
}

std::optional<std::vector<std::string>> AccessControl::userNames() {
    try {
        std::vector<std::string> names;
        for (const User& user : readUsers(usersPath_)) names.push_back(user.name);
        // Forgetting the last reason lets the same one be reported again if the file fails after
        // having been usable.
        lastReport_.clear();
        return names;
    } catch (const UsersFileRefused& refusal) {
        // Told once until the file can be used again, however often the view asks.
        if (refusal.what() != lastReport_) {
            lastReport_ = refusal.what();
            if (hooks_.report) hooks_.report(lastReport_);
        }
        return std::nullopt;
    }
}

Outcome AccessControl::login(const std::string& name, const std::string& secret) {
    if (settings_.source == LevelSource::Machine) {
        notices_.tell(accessText(texts_, AccessText::SetOnMachine));
        return Outcome::SetOnMachine;
    }
    // Checked before the users are read, so a try during the wait is not counted and does not
    // lengthen it.
    if (waitingSeconds_ > 0) {
        notices_.tell(accessText(texts_, AccessText::Waiting, {std::to_string(waitingSeconds_)}));
        return Outcome::Waiting;
    }
    std::vector<User> users;
    try {
        users = readUsers(usersPath_);
        lastReport_.clear();
    } catch (const UsersFileRefused&) {
        userNames();  // reports it
        notices_.tell(accessText(texts_, AccessText::UsersUnusable));
        return Outcome::UsersUnusable;
    }
    const auto user =
        std::find_if(users.begin(), users.end(), [&](const User& u) { return u.name == name; });
    if (user == users.end()) {
        // An unknown name ends in refuse just as a wrong secret does: it counts as a try and gives
        // the same notice. With no user level to record, the level held now is passed instead.
        matchNothing(secret);
        refuse(name, level());
        return Outcome::Refused;
    }
    if (!secretMatches(secret, user->hash)) {
        refuse(name, user->level);
        return Outcome::Refused;
    }
    // Only a successful login resets the wait to its first length; a logout leaves both the count
    // and the wait as they are.
    wrongTries_ = 0;
    nextWaitSeconds_ = kFirstWaitSeconds;
    changeLevel(AccessEvent::What::Login, user->name, user->level);
    notices_.tell(accessText(texts_, AccessText::LoggedIn, {user_, std::to_string(level())}));
    return Outcome::LoggedIn;
}

void AccessControl::logout() {
    if (settings_.source == LevelSource::Machine) {
        notices_.tell(accessText(texts_, AccessText::SetOnMachine));
        return;
    }
    changeLevel(AccessEvent::What::Logout, {}, settings_.baseLevel);
    notices_.tell(accessText(texts_, AccessText::LoggedOut, {std::to_string(level())}));
}

// Restarts a running countdown but never starts one: with nobody logged in, or idle logout off,
// there is no timer and a touch does nothing.
void AccessControl::touched() {
    if (idleTimer_) armIdleLogout();
}

void AccessControl::refuse(const std::string& name, int askedLevel) {
    if (hooks_.record) hooks_.record({AccessEvent::What::Refused, name, askedLevel});
    if (++wrongTries_ < kTriesBeforeWaiting) {
        notices_.tell(accessText(texts_, AccessText::Refused));
        listeners_.notify(Change::View);
        return;
    }
    // The count starts afresh, so five more wrong tries are needed before the next, longer wait.
    wrongTries_ = 0;
    waitingSeconds_ = nextWaitSeconds_;
    // Successive waits are 30, 60, 120, 240, 480 and 960 s; after that min(1920, 960) keeps it at
    // 960.
    nextWaitSeconds_ = std::min(2 * nextWaitSeconds_, kLongestWaitSeconds);
    if (hooks_.record) hooks_.record({AccessEvent::What::Lockout, name, level()});
    notices_.tell(accessText(texts_, AccessText::LockedOut, {std::to_string(waitingSeconds_)}));
    stopTimer(waitTimer_);
    waitTimer_ = scheduler_.start(kSecondMs, [this] { tick(); });
    listeners_.notify(Change::View);
}

// Runs once a second until it stops its own timer. Listeners are notified at each step, the last
// time with 0, when login takes a try again.
void AccessControl::tick() {
    if (--waitingSeconds_ <= 0) {
        waitingSeconds_ = 0;
        stopTimer(waitTimer_);
    }
    listeners_.notify(Change::View);
}

void AccessControl::changeLevel(AccessEvent::What what, std::string user, int level) {
    // Must be read before loginLevel_ and the level variable change, or a logout would be recorded
    // with the new level instead of the one left.
    const int left = this->level();
    loginLevel_ = level;
    const std::string previous = std::exchange(user_, std::move(user));
    if (settings_.source == LevelSource::Login && hooks_.setLevel)
        hooks_.setLevel(static_cast<std::int16_t>(level));
    if (hooks_.record) {
        if (what == AccessEvent::What::Login) {
            // Read again after the change, since the effective level can differ from the one the
            // login gives.
            hooks_.record({what, user_, this->level()});
        } else {
            hooks_.record({what, previous, left});
        }
    }
    if (!user_.empty() && settings_.idleLogoutMinutes > 0) {
        armIdleLogout();
    } else {
        stopTimer(idleTimer_);
    }
    // Comes last, so that listeners already find the new user, level and idle timer in place.
    listeners_.notify(Change::Level);
}

// Replaces any running countdown with a full one: 10 minutes, for example, gives 10 * 60000 =
// 600000 ms from now.
void AccessControl::armIdleLogout() {
    stopTimer(idleTimer_);
    idleTimer_ = scheduler_.start(settings_.idleLogoutMinutes * kMinuteMs, [this] {
        stopTimer(idleTimer_);
        changeLevel(AccessEvent::What::IdleLogout, {}, settings_.baseLevel);
        notices_.tell(
            accessText(texts_, AccessText::IdleLoggedOut,
                       {std::to_string(settings_.idleLogoutMinutes), std::to_string(level())}));
    });
}

// Empties the caller's id before cancelling, so a repeated call does nothing and a set id always
// means a timer still to be cancelled.
void AccessControl::stopTimer(std::optional<Scheduler::TimerId>& timer) {
    if (timer) scheduler_.cancel(*std::exchange(timer, std::nullopt));
}

}  // namespace velkaro::runtime::access

// SPDX-License-Identifier: MIT
#pragma once
// Crash tests: a piece of work run in a child process that is killed (SIGKILL) at a random
// moment, again and again, with a check of what it left after each kill.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>

namespace velkaro::testing {

// How many kills a crash test makes: VELKARO_CRASH_KILLS, or `fallback`.
inline int crashKills(int fallback) {
    const char* kills = std::getenv("VELKARO_CRASH_KILLS");
    return kills != nullptr && std::atoi(kills) > 0 ? std::atoi(kills) : fallback;
}

struct KillCount {
    int killed = 0;    // killed while it worked
    int finished = 0;  // ended before its kill came
};

// `kills` times: `prepare()`, then `work()` in a child process killed after a random delay
// between 0 and a little more than one whole run of `work` takes, then `check(round)`.
inline KillCount killAtRandomMoments(int kills, const std::function<void()>& prepare,
                                     const std::function<void()>& work,
                                     const std::function<void(int round)>& check) {
    using Clock = std::chrono::steady_clock;
    const auto runInChild = [&](std::chrono::microseconds delay) {
        const pid_t child = ::fork();
        if (child == 0) {
            work();
            ::_exit(0);
        }
        if (delay.count() >= 0) {
            ::usleep(static_cast<useconds_t>(delay.count()));
            ::kill(child, SIGKILL);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFSIGNALED(status);
    };
    prepare();
    const auto start = Clock::now();
    runInChild(std::chrono::microseconds(-1));
    const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);

    std::mt19937 random(20261224);
    std::uniform_int_distribution<long> delay(0, whole.count() * 6 / 5);
    KillCount count;
    for (int round = 0; round < kills; ++round) {
        prepare();
        if (runInChild(std::chrono::microseconds(delay(random)))) {
            ++count.killed;
        } else {
            ++count.finished;
        }
        check(round);
    }
    return count;
}

}  // namespace velkaro::testing

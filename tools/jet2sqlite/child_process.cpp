// SPDX-License-Identifier: MIT
#include "jet2sqlite/child_process.h"

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "jet2sqlite/conversion_error.h"

namespace velkaro::jet2sqlite {

namespace {

// The child's resident memory, from /proc (0 when it cannot be read).
std::size_t residentBytes(pid_t child) {
    std::ifstream statm("/proc/" + std::to_string(child) + "/statm");
    std::size_t size = 0, resident = 0;
    statm >> size >> resident;
    return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

void writeAll(int fd, const std::string& text) {
    for (std::size_t at = 0; at < text.size();) {
        const ssize_t n = ::write(fd, text.data() + at, text.size() - at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        at += static_cast<std::size_t>(n);
    }
}

// The file the child removes when it is ended with its parent; set before the fork, so
// that the signal handler only reads it.
std::string childLeftover;

extern "C" void removeLeftoverAndExit(int) {
    ::unlink(childLeftover.c_str());
    ::_exit(1);
}

// In the child: a signal that ends the parent (an interrupt, a termination), or the
// parent's death itself, ends the child too, which removes what it was writing.
void endWithParent(pid_t parent) {
    struct sigaction action {};
    action.sa_handler = removeLeftoverAndExit;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(signal, &action, nullptr);
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != parent) removeLeftoverAndExit(0);  // the parent died before the prctl
}

}  // namespace

std::string runInChild(const std::function<std::string()>& work, const ChildLimits& limits,
                       const std::string& what, const std::filesystem::path& leftover) {
    int channel[2];
    if (::pipe(channel) != 0) throw ConversionError(what + ": " + std::strerror(errno));
    childLeftover = leftover.string();
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child < 0) throw ConversionError(what + ": " + std::strerror(errno));
    if (child == 0) {
        endWithParent(parent);
        ::close(channel[0]);
        writeAll(channel[1], work());
        ::_exit(0);
    }
    ::close(channel[1]);

    std::string answer, exceeded;
    const auto deadline = std::chrono::steady_clock::now() + limits.time;
    for (;;) {
        pollfd ready{channel[0], POLLIN, 0};
        const int polled = ::poll(&ready, 1, 100);
        if (polled > 0) {
            char buffer[4096];
            const ssize_t n = ::read(channel[0], buffer, sizeof buffer);
            if (n > 0) {
                answer.append(buffer, static_cast<std::size_t>(n));
                continue;
            }
            if (n == 0 || errno != EINTR) break;  // the child is done (or gone)
        }
        if (std::chrono::steady_clock::now() > deadline) {
            exceeded = "took longer than " + std::to_string(limits.time.count()) + " s";
        } else if (residentBytes(child) > limits.residentBytes) {
            exceeded = "needed more than " + std::to_string(limits.residentBytes >> 20) + " MB";
        }
        if (!exceeded.empty()) {
            ::kill(child, SIGKILL);
            break;
        }
    }
    ::close(channel[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!exceeded.empty()) throw ConversionError(what + " (its reader " + exceeded + ")");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw ConversionError(what + " (its reader " +
                              (WIFSIGNALED(status)
                                   ? std::string("crashed: ") + ::strsignal(WTERMSIG(status))
                                   : std::string("failed")) +
                              ")");
    return answer;
}

}  // namespace velkaro::jet2sqlite

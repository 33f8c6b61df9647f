// SPDX-License-Identifier: MIT
// bench-small-parent PROGRAM [ARGUMENT...]: starts PROGRAM once for every byte on its
// standard input and answers each with one line, "SECONDS LINE": the seconds from the start
// to the first line PROGRAM printed, and that line. The start-up benchmark starts programs
// through it so that what a started program reports of its peak resident memory is its
// own: a process inherits the peak of the process it was started from, and this one is
// small, where the benchmark holds the Qt application that described the page.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

extern char** environ;

namespace {

// The seconds to PROGRAM's first line and the line, or a negative time when it did not
// start or print one and end well.
double runOnce(char** argv, std::string& line) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return -1;
    }
    line.clear();
    char c = 0;
    while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench-small-parent PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    char request = 0;
    std::string line;
    while (read(STDIN_FILENO, &request, 1) == 1) {
        const double seconds = runOnce(argv + 1, line);
        std::printf("%.9f %s\n", seconds, line.c_str());
        std::fflush(stdout);
    }
    return 0;
}

// SPDX-License-Identifier: MIT
#include "support/process_per_screen.h"

#include <spawn.h>
#include <sys/wait.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>
#include <string>
#include <string_view>

// Splits one benchmark run into child processes of this same executable, one per screen size.
// runPerScreen plays both parts, and the width argument decides which. Without it the process is
// the parent: it starts a child per size through runToEnd, waits for each before the next, and has
// join merge their result files. With it the process is a child and hands the remaining arguments
// to onScreen.
extern char** environ;

namespace velkaro::bench {

namespace {

constexpr std::string_view kScreenWidth = "--screen-width=";
constexpr std::string_view kOut = "--benchmark_out=";

// Starts `arguments` (the program first) and waits for it; true when it ended well.
bool runToEnd(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    // These pointers lead into the strings of `arguments`, the function's own copy, which
    // therefore has to stay unchanged until the child is started.
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    // The link /proc/self/exe leads to the running program itself, so argv[0] need not be a path
    // that can be found.
    if (posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Writes into `out` the context of the first of `parts` and the benchmarks of them all.
bool join(const std::vector<std::string>& parts, const std::string& out) {
    QJsonObject joined;
    QJsonArray benchmarks;
    for (const std::string& part : parts) {
        QFile file(QString::fromStdString(part));
        if (!file.open(QIODevice::ReadOnly)) return false;
        const QJsonObject results = QJsonDocument::fromJson(file.readAll()).object();
        if (joined.isEmpty()) joined = results;
        for (const auto& run : results["benchmarks"].toArray()) benchmarks.append(run);
    }
    // Replaces the array that came with the first part; the loop has already copied its runs, so
    // they do not appear twice.
    joined["benchmarks"] = benchmarks;
    QFile file(QString::fromStdString(out));
    return file.open(QIODevice::WriteOnly) && file.write(QJsonDocument(joined).toJson()) >= 0;
}

}  // namespace

int runPerScreen(int argc, char** argv, const std::vector<ScreenSize>& sizes,
                 const std::function<int(ScreenSize, int, char**)>& onScreen) {
    std::vector<char*> rest;
    int width = 0;
    std::string out;
    for (int i = 0; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument.starts_with(kScreenWidth)) {
            width = std::stoi(std::string(argument.substr(kScreenWidth.size())));
            continue;
        }
        // Noted for the parent, but also kept in `rest`, since a child has to pass it on to its
        // benchmarks.
        if (argument.starts_with(kOut)) out = argument.substr(kOut.size());
        rest.push_back(argv[i]);
    }
    if (width != 0) {
        for (const ScreenSize size : sizes) {
            if (size.width != width) continue;
            // An argv ends with a null pointer that argc leaves out: three arguments make four
            // entries and a count of 3.
            rest.push_back(nullptr);
            return onScreen(size, static_cast<int>(rest.size()) - 1, rest.data());
        }
        std::fprintf(stderr, "no screen of width %d\n", width);
        return 2;
    }
    bool well = true;
    std::vector<std::string> parts;
    for (const ScreenSize size : sizes) {
        std::vector<std::string> arguments;
        for (const std::string_view argument : rest) {
            if (!out.empty() && argument.starts_with(kOut)) {
                // With FILE r.json and width 800 the child writes r.json.800, so no child
                // overwrites another's results.
                parts.push_back(out + "." + std::to_string(size.width));
                arguments.push_back(std::string(kOut) + parts.back());
            } else {
                arguments.emplace_back(argument);
            }
        }
        arguments.push_back(std::string(kScreenWidth) + std::to_string(size.width));
        // runToEnd stands before the && so that the remaining sizes still run after one has
        // failed.
        well = runToEnd(arguments) && well;
    }
    if (!out.empty()) {
        well = join(parts, out) && well;
        for (const std::string& part : parts) std::remove(part.c_str());
    }
    return well ? 0 : 1;
}

}  // namespace velkaro::bench

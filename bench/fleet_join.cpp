// SPDX-License-Identifier: MIT
// A panel joining a line: velkaro-panel, started anew on a copy of the demo project with a
// new state directory, joins a line of 1,000 (or 10,000) panels x 13 settings whose
// retained state lies on one mosquitto configured as docs/fleet.md says
// (examples/mosquitto/velkaro.conf; started for the run with its own files, ended by its
// process id), and runs until it holds the line's newest edits and has checked that it
// received the whole state. Its wall time and peak resident memory stand beside the same
// panel joining an empty line (its start and its session without the line's state) and a
// plain libmosquitto client that only takes every retained message of the line (the
// broker's hand-over).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <mosquitto.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QProcess>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "../tests/fleet/mosquitto_broker.h"
#include "../tests/fleet/seeded_line.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace velkaro;
using Clock = std::chrono::steady_clock;

constexpr int kSettings = 13;
constexpr const char* kSeed = "--seed";

std::int64_t wallClockNow() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// A broker configured as documented, holding the retained state of a line of `panels`
// panels (none: an empty line).
class SeededBroker {
  public:
    explicit SeededBroker(int panels)
        : broker_({.users = {{"seeder", "seed"}, {"panel-new", "new"}},
                   .asDocumented = true,
                   .moreAcl = "user seeder\ntopic write velkaro/TX400/#\n",
                   .logsPackets = false}),
          messages_(static_cast<std::size_t>(panels) * (kSettings + 1)) {
        // Made and published by a process of its own: a panel started from this one would
        // count this one's memory as its own (a child's peak resident memory begins with
        // its parent's).
        if (panels == 0) return;
        QProcess seeding;
        seeding.start(QCoreApplication::applicationFilePath(),
                      {kSeed, QString::number(broker_.port()), QString::number(panels)});
        if (!seeding.waitForFinished(600000) || seeding.exitCode() != 0)
            throw std::runtime_error("the line's state was not published");
    }
    int port() const { return broker_.port(); }
    std::string address() const { return broker_.address(); }
    std::size_t messages() const { return messages_; }

  private:
    testing::MosquittoBroker broker_;
    std::size_t messages_;
};

SeededBroker& line(int panels) {
    static std::map<int, std::unique_ptr<SeededBroker>> lines;
    auto& seeded = lines[panels];
    if (!seeded) seeded = std::make_unique<SeededBroker>(panels);
    return *seeded;
}

struct Joined {
    double seconds, residentMb;
    std::string out;
};

// A new panel of the line on `broker`: velkaro-panel on a fresh copy of the demo project,
// until its script ends.
Joined joinAs(const SeededBroker& broker) {
    const testing::TempDir scratch;
    fs::copy(VELKARO_DEMO_PROJECT, scratch.path() / "project", fs::copy_options::recursive);
    const std::string password = scratch.write("password", "new");
    fs::permissions(password, fs::perms::owner_read | fs::perms::owner_write);
    const fs::path ini = scratch.path() / "project/velkaro-project.ini";
    testing::writeFile(ini, testing::readFile(ini) + "\n[Fleet]\nBroker=" + broker.address() +
                                "\nMachineType=TX400\nPanel=panel-new\nUser=panel-new\n"
                                "PasswordFile=" +
                                password + "\n");
    const std::string script = scratch.write(
        "script.txt", "create\nshow\nfleet-sync 600000\nprint Velkaro.ItemDefs(12).Pass\nerrors\n");
    const std::vector<std::string> arguments = {VELKARO_PANEL_PROGRAM,
                                                "--project",
                                                (scratch.path() / "project").string(),
                                                "--script",
                                                script,
                                                "--state",
                                                (scratch.path() / "state").string(),
                                                "--drive-c",
                                                (scratch.path() / "drive-c").string()};
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    const Clock::time_point start = Clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        throw std::runtime_error("cannot start velkaro-panel");
    }
    Joined joined{0, 0, ""};
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        joined.out.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    joined.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    joined.residentMb = static_cast<double>(usage.ru_maxrss) / 1024;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("velkaro-panel failed: " + joined.out);
    return joined;
}

void measureJoin(benchmark::State& state, const SeededBroker& broker, const std::string& holds) {
    double resident = 0;
    for (auto _ : state) {
        try {
            const Joined joined = joinAs(broker);
            if (joined.out != holds) {
                state.SkipWithError(
                    ("the panel did not converge: " + joined.out.substr(0, 300)).c_str());
                return;
            }
            state.SetIterationTime(joined.seconds);
            resident += joined.residentMb;
        } catch (const std::exception& failure) {
            state.SkipWithError(failure.what());
            return;
        }
    }
    state.counters["rss_mb"] = benchmark::Counter(resident, benchmark::Counter::kAvgIterations);
}

void JoinLine_Ours(benchmark::State& state) {
    // The newest edit of the line gave the switch level 1; no report of a missing part.
    measureJoin(state, line(static_cast<int>(state.range(0))), "Velkaro.ItemDefs(12).Pass = 1\n");
}
BENCHMARK(JoinLine_Ours)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void JoinLine_Vs_EmptyLine(benchmark::State& state) {
    measureJoin(state, line(0), "Velkaro.ItemDefs(12).Pass = 3\n");
}
BENCHMARK(JoinLine_Vs_EmptyLine)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// A plain libmosquitto client, asking as the panel does for 65535 messages in flight, that
// takes the line's retained messages and nothing else: the time from its subscription until
// the last arrived.
void JoinLine_Peer_BareSubscriber(benchmark::State& state) {
    const SeededBroker& broker = line(static_cast<int>(state.range(0)));
    struct Count {
        std::mutex mutex;
        std::condition_variable all;
        std::size_t received = 0;
        Clock::time_point last;
    };
    for (auto _ : state) {
        Count count;
        mosquitto* client = mosquitto_new(nullptr, true, &count);
        mosquitto_int_option(client, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V5);
        mosquitto_int_option(client, MOSQ_OPT_RECEIVE_MAXIMUM, 65535);
        mosquitto_username_pw_set(client, "panel-new", "new");
        mosquitto_message_callback_set(client,
                                       [](mosquitto*, void* user, const mosquitto_message*) {
                                           Count& c = *static_cast<Count*>(user);
                                           const std::lock_guard lock(c.mutex);
                                           ++c.received;
                                           c.last = Clock::now();
                                           c.all.notify_one();
                                       });
        if (mosquitto_connect(client, "127.0.0.1", broker.port(), 60) != MOSQ_ERR_SUCCESS) {
            state.SkipWithError("the bare client can not connect");
            mosquitto_destroy(client);
            return;
        }
        mosquitto_loop_start(client);
        const Clock::time_point start = Clock::now();
        mosquitto_subscribe(client, nullptr, "velkaro/TX400/#", 1);
        std::unique_lock lock(count.mutex);
        const bool all = count.all.wait_for(lock, std::chrono::seconds(300),
                                            [&] { return count.received >= broker.messages(); });
        const Clock::time_point last = count.last;
        lock.unlock();
        mosquitto_disconnect(client);
        mosquitto_loop_stop(client, false);
        mosquitto_destroy(client);
        if (!all) {
            state.SkipWithError("the bare client did not receive the whole line");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(last - start).count());
    }
}
BENCHMARK(JoinLine_Peer_BareSubscriber)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

// Publishes the state of a line of PANELS panels to the broker on PORT as the seeder.
int seed(int port, int panels) {
    testing::MosquittoBroker::publishRetained(
        port, testing::lineOf(panels, kSettings, wallClockNow()), "seeder", "seed");
    return 0;
}

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc == 4 && std::string(argv[1]) == kSeed)
        return seed(std::atoi(argv[2]), std::atoi(argv[3]));
    mosquitto_lib_init();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

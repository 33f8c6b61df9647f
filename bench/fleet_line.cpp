// SPDX-License-Identifier: MIT
// A line of 200 panels of one machine type sharing their definitions through one local
// mosquitto (started on a free port for the run, ended by its process id): the time from an
// engineer's edit on one panel until the definitions database of every other panel holds
// it, beside the broker's bare fan-out of one message to as many plain libmosquitto clients;
// and a panel's traffic with the broker while the line is idle. Each panel is the fleet code
// of velkaro-panel without a window, on a thread of its own, with its own database, ledger
// and journal of changes in a temporary directory of its own.

#include <benchmark/benchmark.h>
#include <mosquitto.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QProcess>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "../tests/fleet/mosquitto_broker.h"
#include "support/headless_panel.h"

namespace {

using namespace velkaro;
using bench::HeadlessPanel;
using runtime::fleet::DefinitionKey;
using runtime::fleet::DefinitionValues;
using Clock = std::chrono::steady_clock;

constexpr int kPanels = 200;
constexpr int kEdits = 100;            // per round, for the percentiles
constexpr int kKeepAliveSeconds = 90;  // a panel's default
constexpr auto kArrivalTimeout = std::chrono::seconds(10);
const DefinitionKey kHour{"zeit_hh", 0};  // the hour's definition, absolute range 0 to 23

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[at];
}

// What the broker's log says of the panels' traffic from `offset` on: packets sent to or
// received from a panel ("Sending PUBACK to velkaro-p007 ..."), and of them the messages.
struct Traffic {
    std::size_t packets = 0, messages = 0;
};

Traffic trafficSince(const std::filesystem::path& log, std::streamoff offset) {
    std::ifstream in(log);
    in.seekg(offset);
    Traffic t;
    for (std::string line; std::getline(in, line);) {
        const std::size_t colon = line.find(": ");
        if (colon == std::string::npos) continue;
        const std::string rest = line.substr(colon + 2);
        const bool sending = rest.starts_with("Sending "),
                   receiving = rest.starts_with("Received ");
        if (!sending && !receiving) continue;
        if (rest.find(sending ? " to velkaro-p" : " from velkaro-p") == std::string::npos) continue;
        ++t.packets;
        if (rest.find(" PUBLISH ") != std::string::npos) ++t.messages;
    }
    return t;
}

double processSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

std::streamoff sizeOf(const std::filesystem::path& file) {
    return static_cast<std::streamoff>(std::filesystem::file_size(file));
}

// The line: the broker and its panels, for the whole program.
class Line {
  public:
    Line() {
        for (int i = 0; i < kPanels; ++i) {
            char name[8];
            std::snprintf(name, sizeof name, "p%03d", i);
            panels_.push_back(std::make_unique<HeadlessPanel>(
                name, broker_.port(), files_.path() / name,
                [this, i](const DefinitionKey& key, const DefinitionValues& values) {
                    stored(i, key, values);
                }));
        }
        settle();
    }

    testing::MosquittoBroker& broker() { return broker_; }

    // Every panel online, every message handled.
    void settle() {
        for (const auto& panel : panels_)
            if (!panel->settle(10000)) throw std::runtime_error("a panel did not come online");
    }

    // An edit of the hour's limits on the next panel in turn: the seconds from the edit
    // until every other panel's database holds it, or nothing when one did not in time.
    std::optional<double> edit() {
        std::unique_lock lock(mutex_);
        const int n = edits_++;
        editor_ = n % kPanels;
        // Max 1 to 23 in turn: never what the panels hold.
        expected_ = {0, static_cast<double>(1 + n % 23), 2, 0, 23};
        reached_ = 0;
        const Clock::time_point start = Clock::now();
        panels_[static_cast<std::size_t>(editor_)]->edit(kHour, expected_);
        if (!arrived_.wait_for(lock, kArrivalTimeout, [this] { return reached_ == kPanels - 1; }))
            return std::nullopt;
        return std::chrono::duration<double>(last_ - start).count();
    }

  private:
    void stored(int panel, const DefinitionKey& key, const DefinitionValues& values) {
        const std::lock_guard lock(mutex_);
        if (panel == editor_ || key != kHour || values.max != expected_.max) return;
        ++reached_;
        last_ = Clock::now();
        if (reached_ == kPanels - 1) arrived_.notify_one();
    }

    // On a line each panel writes to a disk of its own; here 200 would wait for one, so
    // their files lie in memory where there is a memory file system.
    testing::TempDir files_{std::filesystem::is_directory("/dev/shm")
                                ? std::filesystem::path("/dev/shm")
                                : std::filesystem::temp_directory_path()};
    testing::MosquittoBroker broker_;
    std::vector<std::unique_ptr<HeadlessPanel>> panels_;
    std::mutex mutex_;
    std::condition_variable arrived_;
    int edits_ = 0, editor_ = -1, reached_ = 0;
    DefinitionValues expected_;
    Clock::time_point last_;
};

std::unique_ptr<Line>& theLine() {
    static std::unique_ptr<Line> line;
    return line;
}

Line& line() {
    if (!theLine()) theLine() = std::make_unique<Line>();
    return *theLine();
}

void reportPercentiles(benchmark::State& state, const std::vector<double>& ms) {
    if (ms.empty()) return;
    state.counters["p50_ms"] = percentile(ms, 0.50);
    state.counters["p99_ms"] = percentile(ms, 0.99);
}

void LineEdit_Ours(benchmark::State& state) {
    Line& l = line();
    const std::streamoff logStart = sizeOf(l.broker().trafficLog());
    std::vector<double> ms;
    const double cpuStart = processSeconds();
    for (auto _ : state) {
        const std::optional<double> seconds = l.edit();
        if (!seconds) {
            state.SkipWithError("an edit did not reach every panel within 10 s");
            return;
        }
        state.SetIterationTime(*seconds);
        ms.push_back(*seconds * 1000);
    }
    reportPercentiles(state, ms);
    std::this_thread::sleep_for(std::chrono::seconds(1));  // the last edit's answers
    const double panelEdits = static_cast<double>(ms.size()) * kPanels;
    // The processor time of all threads (the broker's not included), per panel and edit.
    state.counters["cpu_ms_per_panel"] = (processSeconds() - cpuStart) * 1000 / panelEdits;
    // Every packet between the broker and the panels, per panel and edit.
    state.counters["packets_per_panel"] =
        static_cast<double>(trafficSince(l.broker().trafficLog(), logStart).packets) / panelEdits;
    state.SetLabel("p99_ms <= 200 ms");
}
BENCHMARK(LineEdit_Ours)->UseManualTime()->Iterations(kEdits)->Unit(benchmark::kMillisecond);

// One publisher and kPanels - 1 plain subscribers of libmosquitto on the line's broker: the
// time from a QoS 1 publication until the last subscriber has it.
class BareFanOut {
  public:
    explicit BareFanOut(int port) {
        for (int i = 0; i < kPanels; ++i) {
            mosquitto* client = mosquitto_new(("bare-" + std::to_string(i)).c_str(), true, this);
            if (i > 0)
                mosquitto_connect_callback_set(client, [](mosquitto* m, void*, int) {
                    mosquitto_subscribe(m, nullptr, "bare/fanout", 1);
                });
            mosquitto_subscribe_callback_set(client,
                                             [](mosquitto*, void* self, int, int, const int*) {
                                                 static_cast<BareFanOut*>(self)->subscribed_++;
                                             });
            mosquitto_message_callback_set(client,
                                           [](mosquitto*, void* self, const mosquitto_message* m) {
                                               static_cast<BareFanOut*>(self)->received(m);
                                           });
            if (mosquitto_connect(client, "127.0.0.1", port, kKeepAliveSeconds) != MOSQ_ERR_SUCCESS)
                throw std::runtime_error("a bare client can not connect");
            mosquitto_loop_start(client);
            clients_.push_back(client);
        }
        while (subscribed_ < kPanels - 1) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~BareFanOut() {
        for (mosquitto* client : clients_) {
            mosquitto_disconnect(client);
            mosquitto_loop_stop(client, false);
            mosquitto_destroy(client);
        }
    }

    std::optional<double> publish() {
        std::unique_lock lock(mutex_);
        const std::string token = std::to_string(++sent_);
        reached_ = 0;
        const Clock::time_point start = Clock::now();
        mosquitto_publish(clients_.front(), nullptr, "bare/fanout", static_cast<int>(token.size()),
                          token.data(), 1, false);
        if (!arrived_.wait_for(lock, kArrivalTimeout, [this] { return reached_ == kPanels - 1; }))
            return std::nullopt;
        return std::chrono::duration<double>(last_ - start).count();
    }

  private:
    void received(const mosquitto_message* m) {
        const std::lock_guard lock(mutex_);
        if (std::string(static_cast<const char*>(m->payload),
                        static_cast<std::size_t>(m->payloadlen)) != std::to_string(sent_))
            return;
        last_ = Clock::now();
        if (++reached_ == kPanels - 1) arrived_.notify_one();
    }

    std::vector<mosquitto*> clients_;
    std::atomic<int> subscribed_ = 0;
    std::mutex mutex_;
    std::condition_variable arrived_;
    int sent_ = 0, reached_ = 0;
    Clock::time_point last_;
};

// The bare side runs in a process of its own: libmosquitto waits on its sockets with
// select(), which takes no descriptor above 1023, and the panels hold about a thousand.
// It says "ready", then answers each "publish" read from standard input with the seconds
// until every subscriber had the message, or "timeout".
constexpr const char* kBareFanOut = "--bare-fan-out";

int runBareFanOut(int port) {
    close_range(3, ~0U, 0);  // the panels' descriptors, inherited
    mosquitto_lib_init();
    BareFanOut bare(port);
    std::printf("ready\n");
    std::fflush(stdout);
    for (std::string command; std::getline(std::cin, command) && command == "publish";) {
        const std::optional<double> seconds = bare.publish();
        std::printf(seconds ? "%.9f\n" : "timeout\n", seconds.value_or(0));
        std::fflush(stdout);
    }
    return 0;
}

std::string answerOf(QProcess& process) {
    while (!process.canReadLine())
        if (!process.waitForReadyRead(15000)) return "";
    return process.readLine().trimmed().toStdString();
}

void LineEdit_Vs_BareFanOut(benchmark::State& state) {
    QProcess bare;
    bare.start(QCoreApplication::applicationFilePath(),
               {kBareFanOut, QString::number(line().broker().port())});
    if (answerOf(bare) != "ready") {
        state.SkipWithError("the bare clients did not start");
        return;
    }
    std::vector<double> ms;
    for (auto _ : state) {
        bare.write("publish\n");
        const std::string answer = answerOf(bare);
        if (answer.empty() || answer == "timeout") {
            state.SkipWithError("a message did not reach every client within 10 s");
            break;
        }
        state.SetIterationTime(std::stod(answer));
        ms.push_back(std::stod(answer) * 1000);
    }
    bare.closeWriteChannel();
    bare.waitForFinished();
    reportPercentiles(state, ms);
}
BENCHMARK(LineEdit_Vs_BareFanOut)
    ->UseManualTime()
    ->Iterations(kEdits)
    ->Unit(benchmark::kMillisecond);

// The line left alone for one keep-alive period: what passes between the broker and each
// panel, per minute. A panel pings once a period and the broker answers; nothing else
// should pass.
void LineIdle_Ours(benchmark::State& state) {
    Line& l = line();
    const auto window = std::chrono::seconds(kKeepAliveSeconds);
    Traffic t;
    for (auto _ : state) {
        l.settle();
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const std::streamoff start = sizeOf(l.broker().trafficLog());
        std::this_thread::sleep_for(window);
        t = trafficSince(l.broker().trafficLog(), start);
        state.SetIterationTime(std::chrono::duration<double>(window).count());
    }
    const double panelMinutes = kPanels * std::chrono::duration<double>(window).count() / 60;
    state.counters["messages_per_minute"] = static_cast<double>(t.messages) / panelMinutes;
    state.counters["packets_per_minute"] = static_cast<double>(t.packets) / panelMinutes;
    state.SetLabel("messages_per_minute <= 1 msg");
}
BENCHMARK(LineIdle_Ours)->UseManualTime()->Iterations(1)->Repetitions(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == kBareFanOut) return runBareFanOut(std::atoi(argv[2]));
    // 200 panels hold some 1000 descriptors, and more while they write.
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
    // Each panel of a line is a process of its own; here 200 share one, and SQLite's count of
    // the memory in use, one lock for the process, would make them wait for one another.
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    QCoreApplication application(argc, argv);
    mosquitto_lib_init();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // The panels say goodbye before their broker ends.
    theLine().reset();
    benchmark::Shutdown();
    return 0;
}

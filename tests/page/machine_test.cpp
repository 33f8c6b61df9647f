// SPDX-License-Identifier: MIT
// The page with its variables bound to a machine: the simulated machine of the examples
// (pymodbus) started for each test on a free port, the real velkaro-panel run on a script.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <chrono>
#include <sstream>
#include <thread>

#include "../runtime_machine/misbehaving_machine.h"
#include "../support/modbus_machine.h"
#include "panel_run.h"
#include "runtime/widgets/controls/palette.h"

namespace velkaro::testing {
namespace {

// The access level and the date format on the machine; the level 0 locks every input.
const char* kLevel0 = R"({"holding": {"0": 0, "1": 0}, "input": {"0": 1}})";
// Differs from kLevel0 in holding 0 alone. Tests that click inputs start with this one, since at
// level 0 the clicks would find the inputs locked.
const char* kLevel5 = R"({"holding": {"0": 5, "1": 0}, "input": {"0": 1}})";

// Binds the demo project's access level, date format and machine number to the machine.
void bindToMachine(const DemoProjectCopy& demo, int port) {
    // The project file of the demo copy is changed, so the demo project itself stays as it is for
    // other tests.
    const std::filesystem::path ini = demo.project() / "velkaro-project.ini";
    // The sections go after the existing content, which keeps the project's own settings. With
    // PollInterval at 50 a change on the machine reaches the panel soon, and with Timeout at 300
    // an outage shows quickly, so the waits in the scripts stay short.
    writeFile(ini, readFile(ini) + "[Machine]\nName=Test press\nAddress=127.0.0.1\nPort=" +
                       std::to_string(port) +
                       "\nTimeout=300\nPollInterval=50\n"
                       "[Bindings]\n"
                       "Ch-1.intern<.passwort>=holding 0\n"
                       "Ch-1.param_client<.formatdatum>=holding 1\n"
                       "Ch-1.intern<.aktuelle_maschine>=input 0 uint16\n");
}

// velkaro-panel on `script` over the demo copy, whose output is read line by line as it
// comes; `onLine` sees each line and may act on the machine meanwhile.
std::vector<std::string> watchRun(const DemoProjectCopy& demo, const std::string& script,
                                  const std::function<void(const std::string&)>& onLine) {
    QProcess panel;
    panel.setProgram(VELKARO_PANEL);
    panel.setArguments({"--project", QString::fromStdString(demo.project().string()), "--script",
                        QString::fromStdString(writeFile(demo.root() / "script.txt", script)),
                        "--state", QString::fromStdString((demo.root() / "state").string())});
    // From here the panel runs on its own while this process reads. `onLine` is called between
    // reads and does not hold the script up, so a script that depends on what `onLine` does to the
    // machine needs a wait-machine command after the line that triggers it.
    panel.start();
    std::vector<std::string> lines;
    // Bounds the whole run: a panel that hangs ends the loop after 60 seconds instead of blocking
    // the test program.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        // Takes whole lines, so `onLine` does not see half of one. trimmed() drops the line end
        // and any spaces at both ends, which is why the expected texts end without a space.
        while (panel.canReadLine()) {
            lines.push_back(panel.readLine().trimmed().toStdString());
            onLine(lines.back());
        }
        // Looked at after the lines are drained: output that arrives together with the exit is
        // still collected before the loop ends.
        if (panel.state() == QProcess::NotRunning) break;
        // Returns as soon as output comes, or after 100 ms of silence, so the state and the
        // deadline are checked about ten times a second. It also drives the QProcess, as no event
        // loop runs here.
        panel.waitForReadyRead(100);
    }
    panel.waitForFinished(1000);
    EXPECT_EQ(panel.exitCode(), 0) << panel.readAllStandardError().toStdString();
    return lines;
}

// One script sees three phases: level 0 from the machine, the machine gone, and level 5 after its
// return. The page is terminated and created again after each change, because the level is judged
// on a newly made page. The two `print machine` lines in the script are the signals on which the
// callback stops and restarts the machine.
TEST(MachinePageTest, TheLevelComesFromTheMachineThroughAnOutageAndBack) {
    ModbusMachineProcess machine(kLevel0);
    DemoProjectCopy demo;
    bindToMachine(demo, machine.port());
    // How the panel names the machine in its output: the name and address from bindToMachine, the
    // port, and unit 1, which holds although the bindings give no unit.
    const std::string device =
        "Test press (127.0.0.1:" + std::to_string(machine.port()) + ", unit 1)";
    int machineLines = 0;
    const auto start = std::chrono::steady_clock::now();
    const std::vector<std::string> lines = watchRun(demo,
                                                    shown() +
                                                        "print Velkaro.PasswortStufe\n"
                                                        "print Sollwert(8).Enabled\n"
                                                        "print machine\n"
                                                        "wait-machine unreachable 10000\n"
                                                        "terminate\ncreate\nshow\n"
                                                        "print Velkaro.PasswortStufe\n"
                                                        "errors\n"
                                                        "print machine\n"
                                                        "wait-machine connected 20000\n"
                                                        "terminate\ncreate\nshow\n"
                                                        "print Velkaro.PasswortStufe\n"
                                                        "print Sollwert(8).Enabled\n"
                                                        "errors\n",
                                                    [&](const std::string& line) {
                                                        // The other printed lines pass by; the count below
                                                        // must follow the `print machine` commands alone.
                                                        if (!line.starts_with("machine = ")) return;
                                                        if (++machineLines == 1) {
                                                            // The script then stands at `wait-machine
                                                            // unreachable`, which passes once the panel has
                                                            // noticed the stop.
                                                            machine.stop();
                                                        } else {
                                                            // The registers are set before the start, so the
                                                            // first read after the reconnection already gives
                                                            // level 5 and cannot bring the old 0.
                                                            machine.setRegisters(kLevel5);
                                                            machine.start();
                                                        }
                                                    });
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    // Four lines come before the errors, at least two errors are asked for below, and three lines
    // follow: 4 + 2 + 3 = 9. The fixed indexes 0 to 3 below rely on this.
    ASSERT_GE(lines.size(), 9u);
    EXPECT_EQ(lines[0], "Velkaro.PasswortStufe = 0");
    EXPECT_EQ(lines[1], "Sollwert(8).Enabled = false");
    EXPECT_EQ(lines[2], "machine = " + device + " | connected |");
    // Made and shown while the machine is away: each read is reported.
    EXPECT_EQ(lines[3], "Velkaro.PasswortStufe = 0");
    // `at` starts behind the four fixed lines and stops at the first line that is no error, so the
    // checks after the loop hold for any number of reported reads. With three errors it ends at 7.
    std::size_t at = 4;
    for (; at < lines.size() && lines[at].starts_with("error = "); ++at) {
        EXPECT_TRUE(lines[at].starts_with("error = 1101 | Variable '")) << lines[at];
        EXPECT_NE(lines[at].find("of machine '" + device + "': not reachable since "),
                  std::string::npos)
            << lines[at];
    }
    EXPECT_GE(at, 6u) << "the level, the date format and the machine number each reported";
    // Makes the indexes `at` to `at + 2` valid before they are used.
    ASSERT_LE(at + 3, lines.size());
    EXPECT_TRUE(lines[at].starts_with("machine = " + device + " | unreachable (")) << lines[at];
    EXPECT_EQ(lines[at + 1], "Velkaro.PasswortStufe = 5");
    EXPECT_EQ(lines[at + 2], "Sollwert(8).Enabled = true");
    // The last `errors` command must print nothing, so the output ends with the two lines above.
    // With `at` at 7 that makes 10 lines.
    EXPECT_EQ(lines.size(), at + 3) << "no error after the machine came back";
}

const Scenario kScenarios[] = {
    {"without a machine the state says none and waiting for one is refused",
     "print machine\nwait-machine connected 10\n", "machine = none\n", 2,
     "script:2: the project binds no machine"},
    {"wait-machine takes a state and a time", "wait-machine up 10\n", "", 2,
     "script:1: usage: wait-machine connected|unreachable MS"},
};

class MachineScenarioTest : public ::testing::TestWithParam<Scenario> {};

TEST_P(MachineScenarioTest, Runs) {
    expectScenario(GetParam());
}

// The scenario names are sentences, while gtest accepts just letters, digits and underscores in a
// test name, so testName has to turn one into the other.
INSTANTIATE_TEST_SUITE_P(Machine, MachineScenarioTest, ::testing::ValuesIn(kScenarios),
                         [](const auto& info) { return testName(info.param.name); });

// The machine owns a bound variable: its new value goes there on OK and must stay out of the
// panel's retained state, where an old copy could compete with the machine's value at the next
// start.
TEST(MachinePageTest, OkWritesTheBoundDateFormatToTheMachineAndRetainsItNot) {
    ModbusMachineProcess machine(kLevel5);
    DemoProjectCopy demo;
    bindToMachine(demo, machine.port());
    const PanelResult result = demo.run(shown() +
                                        "click FormatDatum\n"
                                        "click Fußzeile.Taste(10)\n"
                                        "print var Ch-1.param_client<.formatdatum>\n"
                                        "print var Ch-1.intern<.aktuelle_maschine>\n"
                                        "errors\n");
    EXPECT_EQ(result.status, 0) << result.err;
    // The click took the date format from 0 to 1. The machine number, bound as uint16, arrives as
    // a Long, while the date format stays an Integer.
    EXPECT_EQ(result.out,
              "var Ch-1.param_client<.formatdatum> = Integer 1\n"
              "var Ch-1.intern<.aktuelle_maschine> = Long 1\n");
    // Asks the machine itself, not the panel's view of it. Holding 0 has 5 here, so the 1 can come
    // from the date format's register and not from the level's.
    EXPECT_EQ(machine.poll("4", 1), std::vector<std::string>{"1"});
    const std::string retained = readFile(demo.root() / "state" / "retained-variables.json");
    // The unbound language must be in the file. This shows that the file was written, without
    // which the missing date format below would prove nothing.
    EXPECT_NE(retained.find("Ch-1.param_client<.sprache>"), std::string::npos) << retained;
    EXPECT_EQ(retained.find("formatdatum"), std::string::npos) << retained;
}

TEST(MachinePageTest, TheDemoBoundToTheSimulatedMachineRunsAsTheReadmeSays) {
    const std::filesystem::path demoMachine =
        std::filesystem::path(VELKARO_SOURCE_DIR) / "examples/simulated-machine";
    ModbusMachineProcess machine(readFile(demoMachine / "registers.json"));
    DemoProjectCopy demo;
    // As the demo's run script makes the variant: the bindings added, at the machine's port.
    std::string bindings = readFile(demoMachine / "bindings.ini");
    // The 9 is the length of `Port=5020`. If bindings.ini no longer contains that text, find gives
    // npos and replace throws, so the test fails instead of running against a wrong port.
    bindings.replace(bindings.find("Port=5020"), 9, "Port=" + std::to_string(machine.port()));
    const std::filesystem::path ini = demo.project() / "velkaro-project.ini";
    writeFile(ini, readFile(ini) + bindings);
    const PanelResult result = demo.run(shown() +
                                        "print Velkaro.PasswortStufe\n"
                                        "print Velkaro.LinienDisplay\n"
                                        "click Flag\n"
                                        "click Selection.Fahne(3)\n"
                                        "click Schalter(11)\n"
                                        "click Fußzeile.Taste(10)\n"
                                        "print var Ch-1.param_client<.sprache>\n"
                                        "print var parameter<.liniendis_grou>\n"
                                        "errors\n");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out,
              "Velkaro.PasswortStufe = 5\n"
              "Velkaro.LinienDisplay = true\n"
              "var Ch-1.param_client<.sprache> = Long 1036\n"
              "var parameter<.liniendis_grou> = Boolean true\n");
    // The language and the Boolean as the machine holds them: 1036 as printed above, and true as
    // 1.
    EXPECT_EQ(machine.poll("4", 1), std::vector<std::string>{"1036"});
    EXPECT_EQ(machine.poll("4", 4), std::vector<std::string>{"1"});
}

// The [Bindings] of the docs' example (docs/runtime-services.md) as they stand, bound to
// the machine at `port`, polled so seldom that the page is made on the first round.
std::string documentedBindings(int port) {
    const std::string doc =
        readFile(std::filesystem::path(VELKARO_SOURCE_DIR) / "docs/runtime-services.md");
    // The block is found by its four-space indent and runs to the next blank line. A blank line
    // inside the documented block would cut the bindings short there.
    const std::size_t from = doc.find("    [Bindings]\n");
    const std::size_t to = doc.find("\n\n", from);
    std::string bindings;
    std::istringstream in(doc.substr(from, to - from));
    // Drops the four spaces of the indent. A line with fewer than four characters would make
    // substr throw.
    for (std::string line; std::getline(in, line);) bindings += line.substr(4) + "\n";
    return "[Machine]\nAddress=127.0.0.1\nPort=" + std::to_string(port) +
           "\nTimeout=300\nPollInterval=10000\n" + bindings;
}

// A register the machine lacks may cost the variable bound to it, but not the level: 5 has to
// arrive although holding 1 right beside it cannot be read.
TEST(MachinePageTest, APanelBoundAsTheDocsShowBootsWithTheLevelOfAMachineThatLacksARegister) {
    // The machine has the level (holding 0) but not the language read with it (holding 1).
    ModbusMachineProcess machine(
        R"({"holding": {"0": 5, "7": 0}, "input": {"0": 1}, "coils": {"0": false},
            "discrete": {"0": true}})");
    DemoProjectCopy demo;
    const std::filesystem::path ini = demo.project() / "velkaro-project.ini";
    writeFile(ini, readFile(ini) + documentedBindings(machine.port()));
    const PanelResult result = demo.run(shown() + "print Velkaro.PasswortStufe\n");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "Velkaro.PasswortStufe = 5\n");
}

// The machine is lost between the making of the page and the OK. The script waits for
// `unreachable` before it clicks, so the write meets an outage the panel already knows of.
TEST(MachinePageTest, OkWritesNoPresetsFileWhenTheMachineDidNotTakeTheChange) {
    ModbusMachineProcess machine(kLevel5);
    DemoProjectCopy demo;
    bindToMachine(demo, machine.port());
    const std::vector<std::string> lines =
        watchRun(demo,
                 shown() +
                     "print machine\nwait-machine unreachable 10000\nclick FormatDatum\n"
                     "click Fußzeile.Taste(10)\nnotices\nprint Velkaro.Geaendert\n",
                 [&](const std::string& line) {
                     // The script prints the machine once, so this stops it once; it stays away
                     // until the run ends.
                     if (line.starts_with("machine = ")) machine.stop();
                 });
    // The machine line, the notice and the changed flag. The notice names both the settings and
    // the presets file, as neither was stored.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1],
              "notice = Nicht übernommen: die Einstellungen des Panels, die "
              "Voreinstellungsdatei. Die Änderungen bleiben offen.");
    EXPECT_EQ(lines[2], "Velkaro.Geaendert = true");
    EXPECT_FALSE(std::filesystem::exists(presetsFile(demo.root())));
}

// One OK writes the page's seven settings bound to adjoining holding registers in one
// request; when the machine refuses that request, the OK fails as a whole: told, the
// changes kept open, and no presets file written.
TEST(MachinePageTest, OneOkWritesAdjoiningBoundSettingsInOneRequest) {
    // The order matters: the setting at index k is bound to register `first + k`, which makes the
    // seven registers adjoin.
    const char* settings[] = {"sprache",           "arabisch",           "hsprache",
                              "hintergrundgrafik", "sprachwiederholung", "sprachausgabe",
                              "formatdatum"};
    struct Case {
        int first;  // the register of the first setting; the machine has 0 to 199
        const char* out;
        bool presets;
    };
    // From 10 the settings take registers 10 to 16, all present. From 194 they would take 194 to
    // 200, and 200 is one past the machine's last, so the single request for all seven is refused.
    const Case cases[] = {
        {10, "Velkaro.Geaendert = false\n", true},
        {194,
         "notice = Nicht übernommen: die Einstellungen des Panels, die Voreinstellungsdatei. "
         "Die Änderungen bleiben offen.\nVelkaro.Geaendert = true\n",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        std::vector<std::string> holding{"0=5"};  // the access level
        // Fills the registers that exist: seven from 10, but six from 194, where the loop stops
        // before 200. The two languages `sprache` and `hsprache` start at 1031, the others at 0.
        for (int k = 0; k < 7 && c.first + k < 200; ++k)
            holding.push_back(std::to_string(c.first + k) + "=" +
                              (k == 0 || k == 2 ? "1031" : "0"));
        MisbehavingMachine machine("none", holding);
        DemoProjectCopy demo;
        const std::filesystem::path ini = demo.project() / "velkaro-project.ini";
        std::string bindings = "[Machine]\nName=Test press\nAddress=127.0.0.1\nPort=" +
                               std::to_string(machine.port()) +
                               "\nTimeout=300\nPollInterval=50\n[Bindings]\n"
                               "Ch-1.intern<.passwort>=holding 0\n";
        for (int k = 0; k < 7; ++k)
            bindings += std::string("Ch-1.param_client<.") + settings[k] + ">=holding " +
                        std::to_string(c.first + k) + "\n";
        writeFile(ini, readFile(ini) + bindings);
        const PanelResult result = demo.run(shown() +
                                            "click FormatDatum\n"
                                            "click Fußzeile.Taste(10)\n"
                                            "notices\nprint Velkaro.Geaendert\n");
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, c.out);
        std::vector<std::pair<int, int>> writes;  // function and address of each
        // Modbus functions 1 to 4 read and are skipped, as the polling makes many of them. The
        // writes used for coils and registers start at 5.
        for (const auto& r : machine.requests())
            if (r.function >= 5) writes.emplace_back(r.function, r.address);
        // Function 16 writes several registers at once. One entry means one request starting at
        // the first setting, and in the refused case also that no single writes were tried after
        // it.
        EXPECT_EQ(writes, (std::vector<std::pair<int, int>>{{16, c.first}}));
        EXPECT_EQ(std::filesystem::exists(presetsFile(demo.root())), c.presets);
    }
}

// Processes the page's events for `span`, as a window does.
void runEvents(std::chrono::milliseconds span) {
    // The tests run without an event loop of their own, so timers such as the marker's would not
    // fire without this.
    const auto end = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < end) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Runs the panel's host inside the test process instead of as a program, since the marker's text,
// place and colour are read from the widgets themselves.
TEST(MachinePageTest, TheHeaderMarksMachineValuesThatAreNotCurrent) {
    ModbusMachineProcess machine(kLevel5);
    DemoProjectCopy demo;
    bindToMachine(demo, machine.port());
    runtime::EnvironmentOptions options;
    options.projectDir = demo.project().string();
    options.stateDir = (demo.root() / "state").string();
    runtime::Environment environment(options);
    // Declared before the host, so the platform services are in place while the host is made and
    // are still there when it is destroyed.
    host::PlatformScope scope(environment.services());
    app::PanelHost host(environment);
    // The page is created after the connection stands; otherwise the marker could rightly show a
    // text at the first check.
    ASSERT_TRUE(
        environment.machine()->waitFor(runtime::machine::Link::Connected, std::chrono::seconds(5)));
    host.create();
    host.show();
    runtime::MachineMarker* marker = host.machineMarker();
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->shown(), "");

    machine.stop();
    ASSERT_TRUE(environment.machine()->waitFor(runtime::machine::Link::Unreachable,
                                               std::chrono::seconds(5)));
    // The link state changes first and the marker follows at its next look. Two intervals leave
    // room for one full look after the change.
    runEvents(std::chrono::milliseconds(2 * runtime::MachineMarker::kLookMs));
    EXPECT_EQ(marker->shown(), "Machine not reachable: values not current");
    // At the left end of the header, clear of its title, in no alarm colour.
    QWidget& page = host.site().widget();
    const auto* label = page.findChild<QWidget*>("MachineMarker");
    const auto* header = page.findChild<QWidget*>("Header");
    ASSERT_TRUE(label && header);
    EXPECT_TRUE(header->geometry().contains(label->geometry()));
    // The label's right edge must stay at least an eighth of the page width left of the header's
    // centre. On a page 1024 wide with the header across it, that is 511 - 128 = 383.
    EXPECT_LE(label->geometry().right(), header->geometry().center().x() - page.width() / 8);
    // The marker lies over the header, so a touch on it has to reach what is beneath.
    EXPECT_TRUE(label->testAttribute(Qt::WA_TransparentForMouseEvents));
    const QColor back = label->palette().color(QPalette::Window);
    EXPECT_EQ(back, runtime::palette::colour(runtime::palette::Role::Stale));
    // Red here means a red part more than twice the green and more than twice the blue; (200, 90,
    // 90) would count. This holds the stale colour apart from an alarm even if the palette
    // changes.
    EXPECT_FALSE(back.red() > 2 * back.green() && back.red() > 2 * back.blue()) << "red";
    // Saves a picture of the marked page when the variable names a file; the checks do not depend
    // on it.
    if (const char* shot = std::getenv("VELKARO_MACHINE_MARKER_PNG")) page.grab().save(shot);

    machine.start();
    ASSERT_TRUE(environment.machine()->waitFor(runtime::machine::Link::Connected,
                                               std::chrono::seconds(10)));
    runEvents(std::chrono::milliseconds(2 * runtime::MachineMarker::kLookMs));
    // The marker must clear by itself on the same page, which is not created again after the
    // reconnection.
    EXPECT_EQ(marker->shown(), "");
}

}  // namespace
}  // namespace velkaro::testing

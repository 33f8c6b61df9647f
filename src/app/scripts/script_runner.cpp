// SPDX-License-Identifier: MIT
#include "app/scripts/script_runner.h"

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <functional>
#include <istream>
#include <map>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <vector>

#include "app/scripts/page_query.h"
#include "app/scripts/script_lexer.h"
#include "app/scripts/script_values.h"
#include "base/failure.h"
#include "runtime/core/file_system.h"
#include "runtime/core/local_time.h"
#include "runtime/core/typed_value.h"

namespace velkaro::app {

namespace {

// A line that cannot be carried out; its text is the reason printed.
class ScriptError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

using Args = std::vector<Token>;

// How long `fleet` waits for the broker to hand over the line's presence.
constexpr int kLineReadMs = 10000;

void expectCount(const Args& args, std::size_t low, std::size_t high, const char* usage) {
    if (args.size() < low || args.size() > high) throw ScriptError(std::string("usage: ") + usage);
}

long long wholeArgument(const Token& token, const char* what) {
    try {
        std::size_t used = 0;
        const long long value = std::stoll(token.text, &used);
        if (used == token.text.size()) return value;
    } catch (const std::exception&) {
    }
    throw ScriptError(std::string(what) + " must be a whole number: " + token.text);
}

double numberArgument(const Token& token, const char* what) {
    double value = 0;
    if (!parseNumber(token.text, value))
        throw ScriptError(std::string(what) + " must be a number: " + token.text);
    return value;
}

Variant valueArgument(const Token& token) {
    if (auto value = parseValue(token)) return *value;
    throw ScriptError("not a value: " + token.text);
}

host::DateTime parseMoment(const std::string& date, const std::string& time) {
    host::DateTime m;
    char end = 0;
    if (std::sscanf(date.c_str(), "%4d-%2d-%2d%c", &m.year, &m.month, &m.day, &end) != 3 ||
        std::sscanf(time.c_str(), "%2d:%2d:%2d%c", &m.hour, &m.minute, &m.second, &end) != 3 ||
        date.size() != 10 || time.size() != 8 || m.month < 1 || m.month > 12 || m.day < 1 ||
        m.day > 31 || m.hour > 23 || m.minute > 59 || m.second > 59)
        throw ScriptError("clock needs YYYY-MM-DD hh:mm:ss");
    return m;
}

runtime::machine::Link linkArgument(const Token& token) {
    if (token.text == "connected") return runtime::machine::Link::Connected;
    if (token.text == "unreachable") return runtime::machine::Link::Unreachable;
    throw ScriptError("usage: wait-machine connected|unreachable MS");
}

// "DEVICE | STATE | LAST ERROR", the state with its reason when unreachable; "none"
// without a machine.
std::string machineState(const runtime::machine::Machine* machine) {
    if (!machine) return "none";
    const runtime::machine::MachineState state = machine->state();
    std::string link = runtime::machine::linkName(state.link);
    if (state.link == runtime::machine::Link::Unreachable) link += " (" + state.reason + ")";
    return state.device + " | " + link + " | " + state.lastError;
}

std::string describe(const runtime::ErrorRecord& e) {
    return formatNumber(e.number) + " | " + e.description + " | " + e.source + " | " + e.report +
           " | " + (e.first ? "true" : "false");
}

// The site paths of the controls that the script's `drawing` commands name, read ahead to
// the end of the script or to its first line that is too long.
std::vector<std::string> drawnControls(ScriptReader& lines) {
    std::vector<std::string> controls;
    std::string lexError;
    try {
        while (const std::optional<std::string> line = lines.next()) {
            const auto tokens = tokenize(*line, lexError);
            if (tokens && tokens->size() == 2 && tokens->front().text == "drawing")
                controls.push_back(sitePath((*tokens)[1].text));
        }
    } catch (const std::length_error&) {
    }
    return controls;
}

// No event loop runs a script: what a line made the page post (updates, layouts, the window
// system's exposures of its windows) is delivered after it as a loop would, or each cycle
// of showing, hiding and resizing would leave it queued.
void deliverQueuedEvents() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Writes `picture` as a PNG file crash-safely: a full disk or a failed write leaves the
// file that was there whole.
void writeScreenshot(const QImage& picture, const std::string& file) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "PNG")) throw ScriptError("cannot write " + file);
    try {
        runtime::PosixFileSystem().replaceFile(file, png.toStdString());
    } catch (const Failure& failure) {
        throw ScriptError("cannot write " + file + ": " + failure.description);
    }
}

}  // namespace

ScriptRunner::ScriptRunner(runtime::Environment& environment, std::ostream& out)
    : environment_(environment),
      out_(out),
      host_(environment),
      journalShown_(environment.journal().lastId()),
      fleet_(FleetLink::startFor(environment, host_)) {}

int ScriptRunner::run(std::istream& script, std::ostream& err) {
    ScriptReader lines(script);
    recordDrawing(lines);
    for (;;) {
        try {
            const std::optional<std::string> line = lines.next();
            if (!line) break;
            execute(*line);
            deliverQueuedEvents();
            out_.flush();
        } catch (const std::exception& e) {
            out_.flush();
            err << "script:" << lines.number() << ": " << e.what() << '\n';
            return 2;
        }
    }
    if (host_.alive()) host_.terminate();
    return 0;
}

// Only the surfaces of the controls that the script's drawing commands name need to record,
// each from its making, since any drawing may yet be asked for. A script that can be read
// only once (standard input, a pipe) is not known ahead: there every surface records.
void ScriptRunner::recordDrawing(ScriptReader& lines) {
    if (!lines.rereadable()) {
        environment_.operatorInterface().recordEveryDrawing();
        return;
    }
    environment_.operatorInterface().recordDrawingOf(drawnControls(lines));
    lines.rewind();
}

void ScriptRunner::execute(const std::string& line) {
    std::string lexError;
    const auto tokens = tokenize(line, lexError);
    if (!tokens) throw ScriptError(lexError);
    if (tokens->empty()) return;
    const std::string command = tokens->front().text;
    const Args args(tokens->begin() + 1, tokens->end());

    auto fleet = [&]() -> FleetLink& {
        if (!fleet_)
            throw ScriptError("the project shares no definitions ([Fleet] in velkaro-project.ini)");
        return *fleet_;
    };
    auto openEditor = [&]() -> host::DefinitionInput& {
        host::DefinitionInput* editor = host_.driver().openDefinitionInput();
        if (!editor) throw ScriptError("no definition editor is open");
        return *editor;
    };
    const std::map<std::string, std::function<void()>> commands = {
        {"clock",
         [&] {
             expectCount(args, 2, 2, "clock YYYY-MM-DD hh:mm:ss");
             environment_.clock().set(parseMoment(args[0].text, args[1].text));
         }},
        {"set",
         [&] {
             expectCount(args, 2, 2, "set NAME VALUE");
             environment_.processVariables().set(args[0].text, valueArgument(args[1]));
         }},
        {"protection",
         [&] {
             expectCount(args, 1, 1, "protection on|off");
             if (args[0].text != "on" && args[0].text != "off")
                 throw ScriptError("usage: protection on|off");
             environment_.setAccessProtection(args[0].text == "on");
         }},
        {"create",
         [&] {
             expectCount(args, 0, 0, "create");
             host_.create();
         }},
        {"show",
         [&] {
             expectCount(args, 0, 0, "show");
             host_.show();
         }},
        {"hide",
         [&] {
             expectCount(args, 0, 0, "hide");
             host_.hide();
         }},
        {"resize",
         [&] {
             expectCount(args, 2, 2, "resize W H");
             host_.resize(static_cast<float>(numberArgument(args[0], "W")),
                          static_cast<float>(numberArgument(args[1], "H")));
         }},
        {"terminate",
         [&] {
             expectCount(args, 0, 0, "terminate");
             host_.terminate();
         }},
        {"click",
         [&] {
             expectCount(args, 1, 1, "click CONTROL");
             click(host_, args[0].text);
         }},
        {"touch",
         [&] {
             expectCount(args, 2, 2, "touch X Y");
             const long long x = wholeArgument(args[0], "X");
             const long long y = wholeArgument(args[1], "Y");
             const QSize page = host_.site().widget().size();
             if (x < 0 || y < 0 || x >= page.width() || y >= page.height() ||
                 !host_.driver().touch(static_cast<int>(x), static_cast<int>(y)))
                 throw ScriptError("touch " + args[0].text + " " + args[1].text +
                                   " lies outside the page of " + std::to_string(page.width()) +
                                   " x " + std::to_string(page.height()) + " pixels");
         }},
        {"key",
         [&] {
             expectCount(args, 1, 1, "key KEY");
             host_.page();
             if (!host_.driver().pressKey(args[0].text))
                 throw ScriptError("no key " + args[0].text);
         }},
        {"entry",
         [&] {
             expectCount(args, 1, 1, "entry VALUE");
             host::EntryMask* mask = host_.driver().openEntryMask();
             if (!mask) throw ScriptError("no entry mask is open");
             host_.driver().enterValue(*mask, args[0].text);
         }},
        {"entry-close",
         [&] {
             expectCount(args, 0, 0, "entry-close");
             host::EntryMask* mask = host_.driver().openEntryMask();
             if (!mask) throw ScriptError("no entry mask is open");
             host_.driver().closeEntryMask(*mask);
         }},
        {"definition",
         [&] {
             if (args.size() != 1 && args.size() != 3)
                 throw ScriptError("usage: definition PASS [MIN MAX]");
             host::DefinitionInput* editor = &openEditor();
             const long long pass = wholeArgument(args[0], "PASS");
             if (pass < -32768 || pass > 32767) throw ScriptError("PASS out of range");
             std::optional<double> min, max;
             if (args.size() == 3) {
                 if (!editor->mitGrenzen())
                     throw ScriptError("the definition editor offers no limits");
                 min = numberArgument(args[1], "MIN");
                 max = numberArgument(args[2], "MAX");
             }
             const bool taken =
                 host_.driver().enterDefinition(*editor, static_cast<std::int16_t>(pass), min, max);
             // The editor offers the levels 0 to 5 as keys: no operator can enter another.
             if (!taken && (pass < 0 || pass > 5))
                 throw ScriptError("the definition editor refuses access level " + args[0].text +
                                   ": " + editor->property("Hinweis").toString());
         }},
        {"definition-close",
         [&] {
             expectCount(args, 0, 0, "definition-close");
             host_.driver().closeDefinitionInput(openEditor());
         }},
        {"definition-cancel",
         [&] {
             expectCount(args, 0, 0, "definition-cancel");
             host_.driver().cancelDefinitionInput(openEditor());
         }},
        {"tick",
         [&] {
             expectCount(args, 1, 1, "tick MS");
             const long long ms = wholeArgument(args[0], "MS");
             if (ms < 0) throw ScriptError("MS must not be negative");
             runtime::VirtualScheduler* time = environment_.virtualTime();
             if (!time) throw ScriptError("tick needs virtual time");
             if (ms > time->remainingMs())
                 throw ScriptError("MS would carry virtual time past its end; at most " +
                                   std::to_string(time->remainingMs()) + " remain");
             time->advance(ms);
         }},
        {"wait-machine",
         [&] {
             expectCount(args, 2, 2, "wait-machine connected|unreachable MS");
             const runtime::machine::Link link = linkArgument(args[0]);
             const long long ms = wholeArgument(args[1], "MS");
             if (ms < 0) throw ScriptError("MS must not be negative");
             runtime::machine::Machine* machine = environment_.machine();
             if (!machine) throw ScriptError("the project binds no machine");
             // Whoever watches the run sees what it printed so far while it waits.
             out_.flush();
             if (!machine->waitFor(link, std::chrono::milliseconds(ms)))
                 throw ScriptError("the machine is not " + args[0].text + " after " + args[1].text +
                                   " ms");
         }},
        {"call",
         [&] {
             if (args.empty()) throw ScriptError("usage: call CONTROL.MEMBER [ARG ...]");
             std::vector<Variant> values;
             for (std::size_t i = 1; i < args.size(); ++i) values.push_back(valueArgument(args[i]));
             callMember(host_, args[0].text, values);
         }},
        {"print",
         [&] {
             if (args.size() == 2 && args[0].text == "var") {
                 const std::string& name = args[1].text;
                 std::string shown;
                 try {
                     shown = runtime::typedValueText(environment_.processVariables().read(name));
                 } catch (const Failure& failure) {
                     // A bound variable that the machine does not serve says why.
                     if (environment_.processVariables().bound(name))
                         throw ScriptError(failure.description);
                     throw ScriptError("no variable " + name);
                 }
                 out_ << "var " << name << " = " << shown << '\n';
             } else if (args.size() == 1 && args[0].text == "machine") {
                 out_ << "machine = " << machineState(environment_.machine()) << '\n';
             } else if (args.size() == 1 && args[0].text == "notice") {
                 out_ << "notice = " << environment_.notices().shown() << '\n';
             } else if (args.size() == 1 && args[0].text == "clock") {
                 out_ << "clock = " << runtime::formatMoment(environment_.clock().now()) << '\n';
             } else if (args.size() == 1) {
                 const std::string value = query(host_, environment_, args[0].text);
                 out_ << args[0].text << " = " << value << '\n';
             } else {
                 throw ScriptError(
                     "usage: print CONTROL.PROPERTY | print var NAME | print clock | print machine "
                     "| "
                     "print notice");
             }
         }},
        {"messages",
         [&] {
             expectCount(args, 0, 0, "messages");
             for (const std::string& text : environment_.takeMessages())
                 out_ << "message = " << text << '\n';
         }},
        {"notices",
         [&] {
             expectCount(args, 0, 0, "notices");
             for (const std::string& text : environment_.takeNotices())
                 out_ << "notice = " << text << '\n';
         }},
        {"errors",
         [&] {
             expectCount(args, 0, 0, "errors");
             for (const runtime::ErrorRecord& e : environment_.takeErrors())
                 out_ << "error = " << describe(e) << '\n';
         }},
        {"journal",
         [&] {
             expectCount(args, 0, 0, "journal");
             std::vector<runtime::JournalRow> rows;
             try {
                 rows = environment_.journal().rows(journalShown_);
             } catch (const Failure& failure) {
                 throw ScriptError(failure.description);
             }
             for (const runtime::JournalRow& row : rows) {
                 out_ << "journal = " << row.time << " | " << row.panel << " | " << row.level
                      << " | " << row.machine << " | " << row.kind << " | " << row.target << " | "
                      << row.before << " | " << row.after << " | " << row.source << '\n';
                 journalShown_ = row.id;
             }
         }},
        {"drawing",
         [&] {
             expectCount(args, 1, 1, "drawing CONTROL");
             for (const std::string& op : drawing(host_, args[0].text))
                 out_ << "draw = " << op << '\n';
         }},
        {"fleet-sync",
         [&] {
             expectCount(args, 0, 1, "fleet-sync [MS]");
             const long long ms = args.empty() ? 10000 : wholeArgument(args[0], "MS");
             if (ms < 0 || ms > 600000) throw ScriptError("MS must be 0 to 600000");
             fleet().sync(static_cast<int>(ms));
         }},
        {"fleet-received",
         [&] {
             expectCount(args, 1, 2, "fleet-received N [MS]");
             const long long count = wholeArgument(args[0], "N");
             const long long ms = args.size() == 1 ? 10000 : wholeArgument(args[1], "MS");
             if (count < 0) throw ScriptError("N must not be negative");
             if (ms < 0 || ms > 600000) throw ScriptError("MS must be 0 to 600000");
             fleet().awaitReceived(static_cast<std::size_t>(count), static_cast<int>(ms));
         }},
        {"fleet",
         [&] {
             expectCount(args, 0, 0, "fleet");
             const std::vector<runtime::fleet::PanelStatus> line = fleet().readLine(kLineReadMs);
             const runtime::fleet::FleetClient& client = fleet().client();
             out_ << "fleet = " << describeLink(client) << '\n';
             out_ << "fleet unpublished = " << client.unpublishedEdits() << '\n';
             for (const runtime::fleet::PanelStatus& panel : line) {
                 out_ << "fleet panel = " << panel.panel << " | "
                      << (panel.online ? "online" : "offline") << " | "
                      << runtime::fleet::describeVersion(panel.definitions) << '\n';
             }
             out_.flush();
         }},
        {"screenshot",
         [&] {
             expectCount(args, 1, 1, "screenshot FILE");
             writeScreenshot(host_.site().grab(), args[0].text);
         }},
    };

    auto it = commands.find(command);
    if (it == commands.end()) throw ScriptError("unknown command: " + command);
    it->second();
}

}  // namespace velkaro::app

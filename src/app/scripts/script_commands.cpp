// SPDX-License-Identifier: MIT
// The commands of the script language (docs/automation.md), one table of name, argument
// count, usage and action.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <limits>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/hosting/run_information.h"
#include "app/scripts/page_query.h"
#include "app/scripts/script_runner.h"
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
// The upper argument count of a command that takes as many arguments as the line holds, as `call`
// does.
constexpr std::size_t kAny = std::numeric_limits<std::size_t>::max();

// std::stoll stops at the first character that does not belong to the number, so the count of
// characters used is held against the whole text: "12a" uses 2 of 3 and is refused. Text without a
// number and a value too large for long long make std::stoll throw and end in the same message.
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
    // The trailing %c must find nothing: a character after the third field makes sscanf return 4
    // instead of 3. The two lengths then force the padded form, since %2d also takes a single
    // digit: "2024-1-5" yields three fields but has 8 characters, not 10, and is refused.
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

std::string describe(const runtime::ErrorRecord& e) {
    return formatNumber(e.number) + " | " + e.description + " | " + e.source + " | " + e.report +
           " | " + (e.first ? "true" : "false");
}

// Writes `picture` as a PNG file crash-safely: a full disk or a failed write leaves the
// file that was there whole.
void writeScreenshot(const QImage& picture, const std::string& file) {
    // The PNG is built in memory first, so an encoding that fails, as for an empty picture, never
    // reaches the file; replaceFile() then gets the complete bytes at once.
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

// The mask is looked up again for each command and not kept, since an earlier command may have
// closed it; with none open the command ends here.
host::EntryMask& openMask(PanelHost& host) {
    host::EntryMask* mask = host.driver().openEntryMask();
    if (!mask) throw ScriptError("no entry mask is open");
    return *mask;
}

host::DefinitionInput& openEditor(PanelHost& host) {
    host::DefinitionInput* editor = host.driver().openDefinitionInput();
    if (!editor) throw ScriptError("no definition editor is open");
    return *editor;
}

// The wait of the line's commands, argument `index`: 10 s when it is not given.
long long lineWait(const Args& args, std::size_t index) {
    // `index` is the place of MS in the command: 0 for `fleet-sync`, 1 for `fleet-received`, where
    // N comes first. The range is not checked here; checkedWaitMs() does that.
    return args.size() > index ? wholeArgument(args[index], "MS") : 10000;
}

// A wait of the line's commands: at most ten minutes.
int checkedWaitMs(long long ms) {
    // Both bounds are tested on the long long, so the cast to int below cannot change the value; 0
    // and 600000 themselves are allowed.
    if (ms < 0 || ms > 600000) throw ScriptError("MS must be 0 to 600000");
    return static_cast<int>(ms);
}

}  // namespace

// The table is built on the first call and lives until the program ends, so the returned span
// stays valid. Each row holds the name, the least and greatest argument count, the usage text and
// the action. The actions index `args` without looking at its size, args[0] being the first word
// after the command's name, so the counts must be checked before an action runs; a row's counts
// and its action have to change together.
std::span<const ScriptRunner::Command> ScriptRunner::commands() {
    static const Command table[] = {
        {"clock", 2, 2, "clock YYYY-MM-DD hh:mm:ss",
         [](ScriptRunner& r, const Args& args) {
             r.environment_.clock().set(parseMoment(args[0].text, args[1].text));
         }},
        {"set", 2, 2, "set NAME VALUE",
         [](ScriptRunner& r, const Args& args) {
             r.environment_.processVariables().set(args[0].text, valueArgument(args[1]));
         }},
        {"protection", 1, 1, "protection on|off",
         [](ScriptRunner& r, const Args& args) {
             // Without this test a word such as "On" would count as off below and silently switch
             // the protection off.
             if (args[0].text != "on" && args[0].text != "off")
                 throw ScriptError("usage: protection on|off");
             r.environment_.setAccessProtection(args[0].text == "on");
         }},
        {"create", 0, 0, "create", [](ScriptRunner& r, const Args&) { r.host_.create(); }},
        {"show", 0, 0, "show", [](ScriptRunner& r, const Args&) { r.host_.show(); }},
        {"hide", 0, 0, "hide", [](ScriptRunner& r, const Args&) { r.host_.hide(); }},
        {"resize", 2, 2, "resize W H",
         [](ScriptRunner& r, const Args& args) {
             r.host_.resize(static_cast<float>(numberArgument(args[0], "W")),
                            static_cast<float>(numberArgument(args[1], "H")));
         }},
        {"terminate", 0, 0, "terminate", [](ScriptRunner& r, const Args&) { r.host_.terminate(); }},
        {"click", 1, 1, "click CONTROL",
         [](ScriptRunner& r, const Args& args) { click(r.host_, args[0].text); }},
        {"touch", 2, 2, "touch X Y",
         [](ScriptRunner& r, const Args& args) {
             const long long x = wholeArgument(args[0], "X");
             const long long y = wholeArgument(args[1], "Y");
             // Valid pixels run from 0 to one less than the size: on a page 800 wide, x = 799
             // passes and x = 800 is refused. The tests come before touch() in the same condition,
             // so the casts to int see only values within the page; a touch() that returns false
             // gives the same message.
             const QSize page = r.host_.site().widget().size();
             if (x < 0 || y < 0 || x >= page.width() || y >= page.height() ||
                 !r.host_.driver().touch(static_cast<int>(x), static_cast<int>(y)))
                 throw ScriptError("touch " + args[0].text + " " + args[1].text +
                                   " lies outside the page of " + std::to_string(page.width()) +
                                   " x " + std::to_string(page.height()) + " pixels");
         }},
        {"key", 1, 1, "key KEY",
         [](ScriptRunner& r, const Args& args) {
             r.host_.page();
             if (!r.host_.driver().pressKey(args[0].text))
                 throw ScriptError("no key " + args[0].text);
         }},
        {"entry", 1, 1, "entry VALUE",
         [](ScriptRunner& r, const Args& args) {
             r.host_.driver().enterValue(openMask(r.host_), args[0].text);
         }},
        {"entry-close", 0, 0, "entry-close",
         [](ScriptRunner& r, const Args&) { r.host_.driver().closeEntryMask(openMask(r.host_)); }},
        {"definition", 1, 3, "definition PASS [MIN MAX]",
         [](ScriptRunner& r, const Args& args) {
             // The counts 1 to 3 in the row also let two arguments through; MIN without MAX is
             // refused here.
             if (args.size() == 2) throw ScriptError("usage: definition PASS [MIN MAX]");
             host::DefinitionInput& editor = openEditor(r.host_);
             const long long pass = wholeArgument(args[0], "PASS");
             // The range of a 16-bit integer, tested before the cast below: 40000 would otherwise
             // turn into -25536 and be entered as another level.
             if (pass < -32768 || pass > 32767) throw ScriptError("PASS out of range");
             std::optional<double> min, max;
             if (args.size() == 3) {
                 if (!editor.mitGrenzen())
                     throw ScriptError("the definition editor offers no limits");
                 min = numberArgument(args[1], "MIN");
                 max = numberArgument(args[2], "MAX");
             }
             // When a level of 0 to 5 is not taken, the command still ends without an error; a
             // refused 7 stops with the editor's own Hinweis text.
             const bool taken = r.host_.driver().enterDefinition(
                 editor, static_cast<std::int16_t>(pass), min, max);
             // The editor offers the levels 0 to 5 as keys: no operator can enter another.
             if (!taken && (pass < 0 || pass > 5))
                 throw ScriptError("the definition editor refuses access level " + args[0].text +
                                   ": " + editor.property("Hinweis").toString());
         }},
        {"definition-close", 0, 0, "definition-close",
         [](ScriptRunner& r, const Args&) {
             r.host_.driver().closeDefinitionInput(openEditor(r.host_));
         }},
        {"definition-cancel", 0, 0, "definition-cancel",
         [](ScriptRunner& r, const Args&) {
             r.host_.driver().cancelDefinitionInput(openEditor(r.host_));
         }},
        {"tick", 1, 1, "tick MS",
         [](ScriptRunner& r, const Args& args) {
             const long long ms = wholeArgument(args[0], "MS");
             if (ms < 0) throw ScriptError("MS must not be negative");
             // A null pointer means that the run has no virtual time to advance, so it is tested
             // before `time` is used.
             runtime::VirtualScheduler* time = r.environment_.virtualTime();
             if (!time) throw ScriptError("tick needs virtual time");
             // MS is compared with what remains, not added to the present time, so a huge MS
             // cannot overflow the test. An MS equal to the rest is still allowed.
             if (ms > time->remainingMs())
                 throw ScriptError("MS would carry virtual time past its end; at most " +
                                   std::to_string(time->remainingMs()) + " remain");
             time->advance(ms);
         }},
        {"wait-machine", 2, 2, "wait-machine connected|unreachable MS",
         [](ScriptRunner& r, const Args& args) {
             const runtime::machine::Link link = linkArgument(args[0]);
             const long long ms = wholeArgument(args[1], "MS");
             if (ms < 0) throw ScriptError("MS must not be negative");
             runtime::machine::Machine* machine = r.environment_.machine();
             if (!machine) throw ScriptError("the project binds no machine");
             // Whoever watches the run sees what it printed so far while it waits.
             r.out_.flush();
             if (!machine->waitFor(link, std::chrono::milliseconds(ms)))
                 throw ScriptError("the machine is not " + args[0].text + " after " + args[1].text +
                                   " ms");
         }},
        {"call", 1, kAny, "call CONTROL.MEMBER [ARG ...]",
         [](ScriptRunner& r, const Args& args) {
             std::vector<Variant> values;
             // Index 0 is the member, so the values start at 1; a bare `call CONTROL.MEMBER`
             // passes an empty list. All values are parsed before the call, so one that is wrong
             // means that nothing is called.
             for (std::size_t i = 1; i < args.size(); ++i) values.push_back(valueArgument(args[i]));
             callMember(r.host_, args[0].text, values);
         }},
        {"print", 1, 2,
         "print CONTROL.PROPERTY | print var NAME | print clock | print machine | print notice",
         [](ScriptRunner& r, const Args& args) {
             // `var` counts as a keyword only with a name after it. A lone `print var` falls
             // through to query(), which finds no dot and answers "expected CONTROL.PROPERTY:
             // var".
             if (args.size() == 2 && args[0].text == "var") {
                 const std::string& name = args[1].text;
                 std::string shown;
                 try {
                     // Read into `shown` before any output, so a failed read leaves no half line
                     // behind.
                     shown = runtime::typedValueText(r.environment_.processVariables().read(name));
                 } catch (const Failure& failure) {
                     // A bound variable that the machine does not serve says why.
                     if (r.environment_.processVariables().bound(name))
                         throw ScriptError(failure.description);
                     throw ScriptError("no variable " + name);
                 }
                 r.out_ << "var " << name << " = " << shown << '\n';
             } else if (args.size() == 2) {
                 throw ScriptError(
                     "usage: print CONTROL.PROPERTY | print var NAME | print clock | print machine "
                     "| print notice");
             } else if (args[0].text == "machine") {
                 // The words `machine`, `notice` and `clock` are tested before the page is asked.
                 // They cannot hide a control's property, since query() demands a dot in its path.
                 r.out_ << "machine = " << describeMachine(r.environment_.machine()) << '\n';
             } else if (args[0].text == "notice") {
                 r.out_ << "notice = " << r.environment_.notices().shown() << '\n';
             } else if (args[0].text == "clock") {
                 r.out_ << "clock = " << runtime::formatMoment(r.environment_.clock().now())
                        << '\n';
             } else {
                 // query() throws for an unknown name; fetching the value first keeps the start of
                 // a line from being printed without it.
                 const std::string value = query(r.host_, r.environment_, args[0].text);
                 r.out_ << args[0].text << " = " << value << '\n';
             }
         }},
        {"messages", 0, 0, "messages",
         [](ScriptRunner& r, const Args&) {
             for (const std::string& text : r.environment_.takeMessages())
                 r.out_ << "message = " << text << '\n';
         }},
        {"notices", 0, 0, "notices",
         [](ScriptRunner& r, const Args&) {
             for (const std::string& text : r.environment_.takeNotices())
                 r.out_ << "notice = " << text << '\n';
         }},
        {"errors", 0, 0, "errors",
         [](ScriptRunner& r, const Args&) {
             for (const runtime::ErrorRecord& e : r.environment_.takeErrors())
                 r.out_ << "error = " << describe(e) << '\n';
         }},
        {"journal", 0, 0, "journal",
         [](ScriptRunner& r, const Args&) {
             std::vector<runtime::JournalRow> rows;
             try {
                 // All rows are fetched before the first is printed: when reading fails, nothing
                 // is printed and journalShown_ keeps its value, so the next `journal` asks from
                 // the same mark.
                 rows = r.environment_.journal().rows(r.journalShown_);
             } catch (const Failure& failure) {
                 throw ScriptError(failure.description);
             }
             for (const runtime::JournalRow& row : rows) {
                 r.out_ << "journal = " << row.time << " | " << row.panel << " | " << row.level
                        << " | " << row.machine << " | " << row.kind << " | " << row.target << " | "
                        << row.before << " | " << row.after << " | " << row.source << '\n';
                 // Moves with every printed row and so ends at the id of the last one; the next
                 // `journal` hands it to rows() as its starting mark. No rows leave it unchanged.
                 r.journalShown_ = row.id;
             }
         }},
        {"drawing", 1, 1, "drawing CONTROL",
         [](ScriptRunner& r, const Args& args) {
             for (const std::string& op : drawing(r.host_, args[0].text))
                 r.out_ << "draw = " << op << '\n';
         }},
        {"fleet-sync", 0, 1, "fleet-sync [MS]",
         [](ScriptRunner& r, const Args& args) {
             r.fleet().sync(checkedWaitMs(lineWait(args, 0)));
         }},
        {"fleet-received", 1, 2, "fleet-received N [MS]",
         [](ScriptRunner& r, const Args& args) {
             const long long count = wholeArgument(args[0], "N");
             const long long ms = lineWait(args, 1);
             // The sign is tested before the cast to std::size_t, where -1 would become a huge
             // count that no wait could reach.
             if (count < 0) throw ScriptError("N must not be negative");
             r.fleet().awaitReceived(static_cast<std::size_t>(count), checkedWaitMs(ms));
         }},
        {"fleet", 0, 0, "fleet",
         [](ScriptRunner& r, const Args&) {
             FleetLink& fleet = r.fleet();
             // The wait, up to kLineReadMs, comes before the first output, so the link state and
             // the number of unpublished edits printed below are those after it, and an exception
             // here leaves no partial report.
             const std::vector<runtime::fleet::PanelStatus> line = fleet.readLine(kLineReadMs);
             const runtime::fleet::FleetClient& client = fleet.client();
             r.out_ << "fleet = " << describeLink(client) << '\n';
             r.out_ << "fleet unpublished = " << client.unpublishedEdits() << '\n';
             for (const runtime::fleet::PanelStatus& panel : line) {
                 r.out_ << "fleet panel = " << panel.panel << " | "
                        << (panel.online ? "online" : "offline") << " | "
                        << runtime::fleet::describeVersion(panel.definitions) << '\n';
             }
             r.out_.flush();
         }},
        {"login", 2, 2, "login NAME SECRET",
         [](ScriptRunner& r, const Args& args) { r.keys_.login(args[0].text, args[1].text); }},
        {"logout", 0, 0, "logout", [](ScriptRunner& r, const Args&) { r.keys_.logout(); }},
        {"screenshot", 1, 1, "screenshot FILE",
         [](ScriptRunner& r, const Args& args) {
             writeScreenshot(r.host_.site().grab(), args[0].text);
         }},
    };
    return table;
}

// The fleet commands reach the link through this function, so a project without one gets the same
// reason from each and none of them meets a null pointer.
FleetLink& ScriptRunner::fleet() {
    if (!fleet_)
        throw ScriptError("the project shares no definitions ([Fleet] in velkaro-project.ini)");
    return *fleet_;
}

}  // namespace velkaro::app

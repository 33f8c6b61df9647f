// SPDX-License-Identifier: MIT
#include "app/command_line.h"

#include <QCommandLineParser>
#include <QStringList>
#include <filesystem>
#include <sstream>

#include "runtime/core/installation.h"
#include "runtime/core/project_settings.h"

namespace velkaro::app {

namespace {

namespace fs = std::filesystem;

// Every option once, for the parser and for the usage text alike.
struct Option {
    // Written without dashes; the parser takes them so, and spelled() adds the dashes for the
    // usage text.
    QStringList names;
    QString value;  // the value's name, or empty for a switch
    const char* description;
};

// The order here is the order in the usage text. The names have to match the strings that
// parseCommandLine and usersRequest ask the parser for, or an option would count as not given.
const Option kOptions[] = {
    {{"project"}, "DIR", "the HMI project (a directory with velkaro-project.ini)"},
    {{"script"}, "FILE", "runs the script FILE (- for standard input) instead of a window"},
    {{"drive-c"}, "DIR", "where the page's C:\\ lies (default STATE/drive-c)"},
    {{"state"}, "DIR", "where the run keeps its error log and simulated clock"},
    {{"width"}, "W", "the screen width the page is laid out for: 800, 1024 or 1280"},
    {{"real-clock"}, "", "a window run reads and sets the machine's clock"},
    {{"kiosk"}, "", "the page alone on the whole screen; F12 opens the engineer's menu"},
    {{"report-first-frame"},
     "",
     "ends a window run once its first frame is painted, printing the processor time and"
     " peak resident memory until then (to measure the start-up)"},
    {{"new-project"}, "DIR", "writes a minimal, working HMI project into the empty DIR"},
    {{"add-user"},
     "NAME",
     "adds the user NAME to the project with the access level of --level; the secret is"
     " read as one line from standard input"},
    {{"level"}, "N", "the access level, 0 to 5, of the user --add-user adds"},
    {{"remove-user"}, "NAME", "removes the user NAME from the project"},
    {{"list-users"}, "", "lists the project's users and their access levels"},
    {{"h", "help"}, "", "prints this text and exits"},
    {{"version"}, "", "prints the version and exits"},
};

// For QCommandLineParser the value name is what makes an option take a value; without one it is a
// plain switch.
QCommandLineOption qtOption(const Option& option) {
    QCommandLineOption result(option.names, option.description);
    if (!option.value.isEmpty()) result.setValueName(option.value);
    return result;
}

// "-h, --help" or "--project=DIR".
std::string spelled(const Option& option) {
    std::string text;
    for (const QString& name : option.names) {
        if (!text.empty()) text += ", ";
        text += (name.size() == 1 ? "-" : "--") + name.toStdString();
    }
    if (!option.value.isEmpty()) text += "=" + option.value.toStdString();
    return text;
}

// The option's lines of the usage text: its description in a column of its own, wrapped at
// 80 characters, and begun on the next line when the option's name reaches the column.
std::string usageLines(const Option& option) {
    constexpr std::size_t kColumn = 20;
    constexpr std::size_t kWidth = 80;
    std::string text = "  " + spelled(option);
    // "  --project=DIR" is 15 characters long and gets 5 spaces. "  --report-first-frame" has 22,
    // so its description starts on the next line. A text of exactly 20 moves down too, as no space
    // would be left between name and description.
    text += text.size() < kColumn ? std::string(kColumn - text.size(), ' ')
                                  : "\n" + std::string(kColumn, ' ');
    std::size_t column = kColumn;
    std::istringstream words(option.description);
    for (std::string word; words >> word;) {
        // The 1 is the space before the word. At column 74 a word of five letters ends at 80 and
        // stays, while one of six wraps. The first word of a line is placed whatever its length,
        // so an overlong word cannot leave an empty line before it.
        if (column > kColumn && column + 1 + word.size() > kWidth) {
            text += "\n" + std::string(kColumn, ' ');
            column = kColumn;
        }
        if (column > kColumn) {
            text += ' ';
            ++column;
        }
        text += word;
        column += word.size();
    }
    return text + "\n";
}

// Why `dir` cannot be run as a project, or "" when it can.
std::string projectRefusal(const std::string& dir) {
    std::error_code error;
    // With an error_code a path that cannot be examined yields false instead of an exception, and
    // so ends in a refusal as well.
    if (!fs::is_directory(dir, error)) return "no project directory " + dir;
    if (!fs::is_regular_file(fs::path(dir) / runtime::kProjectSettingsFile, error))
        return dir + " is no HMI project: it has no " + runtime::kProjectSettingsFile +
               " (an empty one will do; velkaro-panel --new-project=DIR writes a whole project)";
    return {};
}

// The request of the users' commands given, Run for none; `error` set for more than one, or
// a --level without --add-user or the other way round.
Request usersRequest(const QCommandLineParser& parser, CommandLine& line, std::string& error) {
    // Counts the kinds of command, not their occurrences: --list-users given twice is still one.
    const int given = int(parser.isSet("add-user")) + int(parser.isSet("remove-user")) +
                      int(parser.isSet("list-users"));
    if (given > 1) {
        error = "--add-user, --remove-user and --list-users go one at a time";
        return Request::Run;
    }
    // True when just one of the two is given. Past this point either both are there or neither is,
    // so the AddUser branch below can count on line.level being set.
    if (parser.isSet("add-user") != parser.isSet("level")) {
        error = "--add-user NAME goes with --level N";
        return Request::Run;
    }
    if (parser.isSet("level")) {
        const std::string level = parser.value("level").toStdString();
        // Exactly one character is accepted, so "05", "+3" and an empty value are refused and no
        // number conversion can fail.
        if (level.size() != 1 || level[0] < '0' || level[0] > '5') {
            error = "--level must be 0 to 5, not " + level;
            return Request::Run;
        }
        line.level = level[0] - '0';
    }
    if (parser.isSet("add-user")) {
        line.user = parser.value("add-user").toStdString();
        return Request::AddUser;
    }
    if (parser.isSet("remove-user")) {
        line.user = parser.value("remove-user").toStdString();
        return Request::RemoveUser;
    }
    return parser.isSet("list-users") ? Request::ListUsers : Request::Run;
}

// The width the page is made for that `text` names, or nothing.
std::optional<int> pageWidth(const std::string& text) {
    // Compares the text and not a number, so "0800" or "800px" names no width.
    for (int width : {800, 1024, 1280})
        if (text == std::to_string(width)) return width;
    return std::nullopt;
}

}  // namespace

// The option lines come from kOptions, so a new entry there appears here by itself. The exit
// statuses are written out by hand and have to be kept in step with the program.
std::string usage() {
    const fs::path examples = runtime::examplesDirectory();
    std::string text =
        "Usage: velkaro-panel --project=DIR [OPTION]...\n"
        "Shows the presets page of the HMI project DIR in a window, or runs it from an\n"
        "automation script without a screen (with --script).\n"
        "\n";
    for (const Option& option : kOptions) text += usageLines(option);
    text +=
        "\nExamples:\n  velkaro-panel --project=" + (examples / "demo-project").string() +
        "\n  velkaro-panel --project=" + (examples / "demo-project").string() +
        " \\\n      --script=" + (examples / "scripts/tour.txt").string() +
        "\n\nExit status: 0 when the window was closed, the script ran to its end or the users\n"
        "were changed or listed, 1 when the run could not start or the users' command was\n"
        "refused, 2 for a wrong command line or a script error.\n";
    return text;
}

// Returns nothing and sets `error` when the line is refused. `error` has to be empty on entry:
// usersRequest writes it only on a refusal, and the test after that call would take an old text
// for a new one.
std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args,
                                            std::string& error) {
    QCommandLineParser parser;
    // Makes -project=DIR mean the same as --project=DIR; by default Qt would read it as a row of
    // one-letter options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const Option& option : kOptions) parser.addOption(qtOption(option));
    // The parser skips the first entry as the program's name, so `args` has to hold only what
    // follows that name.
    QStringList arguments{"velkaro-panel"};
    for (const std::string& arg : args) arguments << QString::fromStdString(arg);

    CommandLine line;
    // Unlike process(), parse() neither prints nor exits. Its result is looked at only further
    // down, so that --help and --version are answered even beside a faulty option.
    const bool parsed = parser.parse(arguments);
    if (parser.isSet("help")) {
        line.request = Request::Help;
        return line;
    }
    if (parser.isSet("version")) {
        line.request = Request::Version;
        return line;
    }
    // Asked before `parsed`, which an unknown option makes false too, so that the message can
    // point to --help.
    if (!parser.unknownOptionNames().isEmpty()) {
        const QString name = parser.unknownOptionNames().front();
        error = "unknown option " + std::string(name.size() == 1 ? "-" : "--") +
                name.toStdString() + " (see --help)";
        return std::nullopt;
    }
    if (!parsed) {
        error = parser.errorText().toStdString();
        return std::nullopt;
    }
    if (!parser.positionalArguments().isEmpty()) {
        error = "unexpected argument " + parser.positionalArguments().front().toStdString() +
                " (see --help)";
        return std::nullopt;
    }
    // Returns before the project check below, because the directory is still to be filled. The
    // other options are not looked at, so even a wrong --width beside it is not refused.
    if (parser.isSet("new-project")) {
        line.request = Request::NewProject;
        line.project = parser.value("new-project").toStdString();
        return line;
    }
    // value() gives an empty string for an option that was not given, so an empty member here also
    // stands for an absent option.
    line.project = parser.value("project").toStdString();
    line.script = parser.value("script").toStdString();
    line.driveC = parser.value("drive-c").toStdString();
    line.state = parser.value("state").toStdString();
    line.realClock = parser.isSet("real-clock");
    line.kiosk = parser.isSet("kiosk");
    line.reportFirstFrame = parser.isSet("report-first-frame");
    if (parser.isSet("width")) {
        const std::string width = parser.value("width").toStdString();
        line.width = pageWidth(width);
        if (!line.width) {
            error = "--width must be 800, 1024 or 1280, not " + width;
            return std::nullopt;
        }
    }
    // A refusal comes back as Request::Run too, so only `error` tells it from an ordinary run.
    line.request = usersRequest(parser, line, error);
    if (!error.empty()) return std::nullopt;
    if (line.project.empty()) {
        error = "--project is required (see --help)";
        return std::nullopt;
    }
    // Comes last because it looks at the disk, which is pointless for a line already refused. It
    // holds for the users' commands as well as for a run, and its empty answer leaves `error`
    // empty on success.
    error = projectRefusal(line.project);
    if (!error.empty()) return std::nullopt;
    return line;
}

}  // namespace velkaro::app

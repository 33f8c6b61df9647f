// SPDX-License-Identifier: MIT
#include "app/scripts/script_runner.h"

#include <QCoreApplication>
#include <QEvent>
#include <algorithm>
#include <istream>
#include <optional>
#include <ostream>
#include <stdexcept>

#include "app/scripts/page_query.h"

namespace velkaro::app {

namespace {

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

}  // namespace

ScriptRunner::ScriptRunner(runtime::Environment& environment, std::ostream& out)
    : environment_(environment),
      out_(out),
      host_(environment),
      journalShown_(environment.journal().lastId()),
      fleet_(FleetLink::startFor(environment, host_)),
      keys_(
          environment, host_, [this] { return fleet_ ? describeLink(fleet_->client()) : ""; },
          [this] {
              const bool shown = host_.shown();
              host_.terminate();
              host_.create();
              if (shown) host_.show();
          }) {}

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
    if (!tokens) throw std::runtime_error(lexError);
    if (tokens->empty()) return;
    const std::string& name = tokens->front().text;
    const std::span<const Command> table = commands();
    const auto command =
        std::find_if(table.begin(), table.end(), [&](const Command& c) { return c.name == name; });
    if (command == table.end()) throw std::runtime_error("unknown command: " + name);
    const Args args(tokens->begin() + 1, tokens->end());
    if (args.size() < command->fewest || args.size() > command->most)
        throw std::runtime_error("usage: " + std::string(command->usage));
    command->run(*this, args);
}

}  // namespace velkaro::app

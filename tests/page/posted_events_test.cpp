// SPDX-License-Identifier: MIT
// A script's page leaves nothing queued for an event loop that never runs: what each line
// posted is delivered after it, so that showing, hiding and resizing the page again and
// again does not grow the queues.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <functional>
#include <sstream>
#include <streambuf>
#include <string>

#include "app/scripts/script_runner.h"
#include "panel_run.h"

namespace velkaro::testing {
namespace {

// A script that, once read to its end, calls `atEnd` before the run ends, while the page
// is still alive.
class ScriptThenCall : public std::streambuf {
  public:
    ScriptThenCall(std::string script, std::function<void()> atEnd)
        : script_(std::move(script)), atEnd_(std::move(atEnd)) {
        setg(script_.data(), script_.data(), script_.data() + script_.size());
    }

  protected:
    int_type underflow() override {
        if (atEnd_) std::exchange(atEnd_, nullptr)();
        return traits_type::eof();
    }

  private:
    std::string script_;
    std::function<void()> atEnd_;
};

// How many events a loop would deliver now.
int pendingEvents() {
    struct Counter : QObject {
        int seen = 0;
        bool eventFilter(QObject*, QEvent*) override {
            ++seen;
            return false;
        }
    } counter;
    QCoreApplication::instance()->installEventFilter(&counter);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::instance()->removeEventFilter(&counter);
    return counter.seen;
}

// The events pending after `cycles` of hiding, showing and resizing the demo page.
int pendingAfterCycles(int cycles) {
    DemoProjectCopy demo;
    runtime::EnvironmentOptions options;
    options.projectDir = demo.project().string();
    options.stateDir = (demo.root() / "state").string();
    runtime::Environment environment(options);
    host::PlatformScope scope(environment.services());
    std::ostringstream out, err;
    app::ScriptRunner runner(environment, out);
    int pending = -1;
    ScriptThenCall script(
        "create\nshow\n" + repeated("hide\nshow\nresize 12000 9000\nresize 19200 15360\n", cycles),
        [&] { pending = pendingEvents(); });
    std::istream in(&script);
    EXPECT_EQ(runner.run(in, err), 0) << err.str();
    return pending;
}

TEST(PostedEventsTest, HidingShowingAndResizingAgainLeavesNoMoreQueued) {
    const int afterOne = pendingAfterCycles(1);
    EXPECT_LE(pendingAfterCycles(40), afterOne);
}

}  // namespace
}  // namespace velkaro::testing

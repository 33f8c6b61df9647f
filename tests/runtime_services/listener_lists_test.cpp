// SPDX-License-Identifier: MIT
// Every list of listeners of the runtime keeps one rule: a listener removed while the list
// is being told, by another listener, is not called after its removal.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/core/listener_list.h"
#include "runtime/core/shown_log.h"
#include "runtime/core/text_catalogue.h"
#include "runtime/core/variable_store.h"
#include "runtime/widgets/operator_interface.h"

namespace velkaro::runtime {
namespace {

// One scenario is run over five kinds of listener list, each wrapped in an Owner so that the loop
// needs only add, remove and notify. Three listeners are added, the first removes the second while
// the notification runs, and the names called are compared in order. The wrappers hold the lists
// by reference, so the lists must outlive the table. StillClock gives ShownLog the same time on
// every call and ignores being set.
class StillClock : public host::SystemClock {
  public:
    host::DateTime now() override { return {}; }
    void set(const host::DateTime&) override {}
};

// One list as its owner offers it: add a listener (its id), remove one, tell them all.
struct Owner {
    std::string name;
    // Takes a listener without arguments; where a list hands its listeners a value, the wrapper
    // drops it. The id returned is the one that remove expects.
    std::function<int(std::function<void()>)> add;
    std::function<void(int)> remove;
    std::function<void()> notify;
};

TEST(ListenerListsTest, AListenerRemovedDuringANotificationIsNotCalled) {
    ListenerList<> plain;
    TextCatalogue texts;
    StillClock clock;
    ShownLog shown(clock);
    VariableStore variables;
    OperatorInterface operatorInterface;
    // Raised before it is passed on, so the catalogue is given 1032 when its turn comes.
    std::int16_t language = 1031;
    const std::vector<Owner> owners = {
        {"ListenerList", [&](auto l) { return plain.add(std::move(l)); },
         [&](int id) { plain.remove(id); }, [&] { plain.notify(); }},
        {"TextCatalogue", [&](auto l) { return texts.addListener(std::move(l)); },
         [&](int id) { texts.removeListener(id); }, [&] { texts.setLanguage(++language); }},
        {"ShownLog", [&](auto l) { return shown.addListener([l](const ShownItem&) { l(); }); },
         [&](int id) { shown.removeListener(id); }, [&] { shown.add(ShownKind::Notice, "told"); }},
        {"VariableStore",
         [&](auto l) { return variables.subscribe("v", [l](const Variant&) { l(); }); },
         [&](int id) { variables.unsubscribe(id); }, [&] { variables.write("v", Variant(1)); }},
        {"OperatorInterface",
         [&](auto l) { return operatorInterface.addPendingListener(std::move(l)); },
         [&](int id) { operatorInterface.removePendingListener(id); },
         [&] { operatorInterface.setChangesPending(!operatorInterface.changesPending()); }},
    };
    for (const Owner& owner : owners) {
        SCOPED_TRACE(owner.name);
        std::vector<std::string> called;
        // Declared before the first listener, which captures it by reference and reads it only
        // during the notification. By then it holds the second listener's id; a copy taken at
        // capture would still be 0.
        int second = 0;
        const int first = owner.add([&] {
            called.push_back("first");
            owner.remove(second);
        });
        second = owner.add([&] { called.push_back("second"); });
        const int third = owner.add([&] { called.push_back("third"); });
        owner.notify();
        // The third name matters as much as the missing second: taking an entry out in
        // mid-notification must not make the list skip the one after it.
        EXPECT_EQ(called, (std::vector<std::string>{"first", "third"}));
        // The remaining listeners refer to locals of this loop pass, while the lists live on until
        // the test ends, so they are removed before those locals go.
        owner.remove(first);
        owner.remove(third);
    }
}

}  // namespace
}  // namespace velkaro::runtime

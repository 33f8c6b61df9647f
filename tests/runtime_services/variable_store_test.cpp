// SPDX-License-Identifier: MIT
#include "runtime/core/variable_store.h"

#include <gtest/gtest.h>

#include "base/failure.h"

namespace velkaro::runtime {
namespace {

TEST(VariableStoreTest, ReadsWhatWasWrittenAndFailsForUnknownNames) {
    VariableStore store;
    store.write("parameter<.aufloesung>", Variant(std::int16_t{1024}));
    store.write("parameter<.aufloesung>", Variant(std::int16_t{1280}));
    EXPECT_EQ(store.read("parameter<.aufloesung>"), Variant(std::int16_t{1280}));
    // The second write replaced the value under the same name, so there is still one entry.
    EXPECT_EQ(store.all().size(), 1u);
    try {
        // Only the capital P differs from the name written above: names are matched with case.
        store.read("Parameter<.aufloesung>");
        FAIL() << "a name never written was read";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.number, 5);
        EXPECT_EQ(failure.description, "Variable 'Parameter<.aufloesung>' does not exist");
        EXPECT_EQ(failure.source, "VisiWin.Variables");
    }
}

TEST(VariableStoreTest, TellsTheListenersOfTheWrittenName) {
    VariableStore store;
    std::vector<std::string> heard;
    // The number identifies one listener, not the name it listens to. Unsubscribing it therefore
    // leaves the other listener of A in place, which alone hears "x".
    const int first =
        store.subscribe("A", [&](const Variant& v) { heard.push_back("1:" + v.toString()); });
    store.subscribe("B", [&](const Variant& v) { heard.push_back("B:" + v.toString()); });
    store.subscribe("A", [&](const Variant& v) { heard.push_back("2:" + v.toString()); });
    store.write("A", Variant(std::int16_t{7}));
    store.unsubscribe(first);
    store.write("A", Variant("x"));
    EXPECT_EQ(heard, (std::vector<std::string>{"1:7", "2:7", "2:x"}));
}

TEST(VariableStoreTest, ListenersMayUnsubscribeWhileTold) {
    VariableStore store;
    int calls = 0, second = 0;
    int self = 0;
    // Both numbers are captured by reference and are filled in before the first write. The first
    // listener removes itself and the one after it, so the second is skipped within the same
    // round, and the write of false reaches nobody: one call in all.
    self = store.subscribe("A", [&](const Variant&) {
        ++calls;
        store.unsubscribe(self);
        store.unsubscribe(second);
    });
    second = store.subscribe("A", [&](const Variant&) { ++calls; });
    store.write("A", Variant(true));
    store.write("A", Variant(false));
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace velkaro::runtime

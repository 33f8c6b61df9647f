// SPDX-License-Identifier: MIT
// The registry of names: paths through arrays and records, kinds, calls with converted
// arguments, and the failures of names that are not registered.

#include "base/registry.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "base/failure.h"
#include "base/registration.h"

namespace velkaro {
namespace {

// Exercises the registry that reaches C++ members through textual paths such as ItemDefs(2).Max.
// The sample types describe their members with the VELKARO macros, and the fixture registers one
// Page, whose entries stay bound to that object. Reads, sets and calls then go through the
// Registry, and failureOf turns a thrown Failure into its number for comparison. The last two
// tests fill a Registry by hand with add, addPart and addIndexedPart instead of macros.
struct Row {
    VELKARO_NAMES(Row);
    std::string var_name;
    VELKARO_FIELD(var_name, Text);
    double Max = 0;
    VELKARO_FIELD(Max, Number);
};

struct Panel {
    VELKARO_NAMES(Panel);
    std::int16_t Phase = 3;
    VELKARO_FIELD(Phase, Number);
    Colour Farbe = rgb(0, 255, 0);
    VELKARO_FIELD(Farbe, Colour);
};

class Page {
    VELKARO_NAMES(Page);

  public:
    // Writes both arguments to drawn, so a test can see what the conversion delivered: a Variant
    // keeps 2235.5 as it came, while y2 has to become a 16-bit integer.
    void Rahmen(const Variant& x1, std::int16_t y2) {
        drawn = x1.toString() + "/" + std::to_string(y2);
    }
    VELKARO_METHOD(Rahmen);
    void Freigabe(bool value) { released = value; }
    VELKARO_METHOD(Freigabe);
    std::int16_t Anzahl() const { return 7; }
    VELKARO_GETTER(Anzahl, Number);

    bool Geaendert = true;
    VELKARO_FIELD(Geaendert, Number);
    // The 1 given to VELKARO_ARRAY is the lowest valid index. TastenFarbe(0) therefore fails with
    // 9 although the C++ array has an element 0, and TastenFarbe(2) reads the last one, rgb(4, 5,
    // 6).
    std::array<Colour, 3> TastenFarbe{0, rgb(1, 2, 3), rgb(4, 5, 6)};  // 1..2
    VELKARO_ARRAY(TastenFarbe, Colour, 1);
    std::array<Row, 3> ItemDefs{};  // 1..2
    VELKARO_RECORDS(ItemDefs, 1);
    // Held by pointer, so the record can be absent while its name stays registered; a path through
    // the empty pointer fails with 91, not 438.
    std::unique_ptr<Panel> Flag = std::make_unique<Panel>();
    VELKARO_RECORD(Flag);

    std::string drawn;
    bool released = false;
};

// Gives 0 when the statement succeeds. Only Failure is caught; another exception type leaves the
// helper and fails the test.
int failureOf(const std::function<void()>& statement) {
    try {
        statement();
    } catch (const Failure& failure) {
        return failure.number;
    }
    return 0;
}

class RegistryTest : public ::testing::Test {
  protected:
    // Both members exist before this body runs, so the entries can be bound to page here. Tests
    // may change page afterwards and read the new state without registering again.
    RegistryTest() { registerNames(page, names); }
    // Declared before names and so destroyed after it: the registry's entries refer to this object
    // and must not outlive it.
    Page page;
    Registry names;
};

TEST_F(RegistryTest, PathsReachFieldsElementsAndRecordsIgnoringCase) {
    page.ItemDefs[2].Max = 23;
    page.ItemDefs[2].var_name = "zeit_hh";
    struct Case {
        const char* path;
        Variant value;
        Kind kind;
    } cases[] = {
        {"Geaendert", true, Kind::Number},
        {"geaendert", true, Kind::Number},
        {"TastenFarbe(2)", rgb(4, 5, 6), Kind::Colour},
        {"ItemDefs(2).Max", 23.0, Kind::Number},
        {"itemdefs(2).VAR_NAME", "zeit_hh", Kind::Text},
        {"Flag.Farbe", rgb(0, 255, 0), Kind::Colour},
        {"Flag.Phase", std::int16_t(3), Kind::Number},
        {"Anzahl", std::int16_t(7), Kind::Number},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // One read delivers the value together with its registered kind. The kind is not derived
        // from the value: TastenFarbe(2) is a Colour and Geaendert, a bool, is a Number.
        const Reading reading = names.read(c.path);
        EXPECT_EQ(reading.value, c.value);
        EXPECT_EQ(reading.kind, c.kind);
    }
}

TEST_F(RegistryTest, ReadsBoundToTheObjectSeeItsCurrentState) {
    page.Geaendert = false;
    page.Flag->Phase = 9;
    EXPECT_EQ(names.get("Geaendert"), Variant(false));
    EXPECT_EQ(names.get("Flag.Phase"), Variant(std::int16_t(9)));
}

TEST_F(RegistryTest, UnknownNamesAndShapesFail438AndIndicesOutsideTheArray9) {
    struct Case {
        const char* path;
        int failure;
    } cases[] = {
        {"Nichts", 438},
        {"Geaendert(1)", 438},    // an index where the field takes none
        {"TastenFarbe", 438},     // no index where it takes one
        {"TastenFarbe(x)", 438},  // an index that is no integer
        {"ItemDefs(1).Nichts", 438},
        {"ItemDefs.Max", 438},  // a record array needs its index
        {"Rahmen", 438},        // a method is no value
        {"TastenFarbe(0)", 9},
        {"TastenFarbe(3)", 9},
        {"ItemDefs(3).Max", 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // An index of the right form but outside the bounds gives 9; a path that does not fit the
        // registered shape gives 438, even when its first name exists.
        EXPECT_EQ(failureOf([&] { names.read(c.path); }), c.failure);
    }
    page.Flag.reset();
    EXPECT_EQ(failureOf([&] { names.read("Flag.Phase"); }), 91);
}

TEST_F(RegistryTest, CallsConvertArgumentsToTheMembersParameters) {
    // The braces build Variants of differing types; each is converted to the parameter type of the
    // registered method, so the caller needs no knowledge of the signature.
    names.call("Rahmen", {2235.5, std::int16_t(15)});
    EXPECT_EQ(page.drawn, "2235.5/15");
    names.call("freigabe", {true});
    EXPECT_TRUE(page.released);

    EXPECT_EQ(failureOf([&] { names.call("Freigabe", {}); }), 450);
    // The 1 suits x1, which takes a Variant, so the 13 comes from the second argument, whose text
    // cannot become a 16-bit integer.
    EXPECT_EQ(failureOf([&] { names.call("Rahmen", {1, "no number"}); }), 13);
    // A field cannot be called, and it fails with the same 438 as an unknown name.
    EXPECT_EQ(failureOf([&] { names.call("Geaendert", {true}); }), 438);
    EXPECT_EQ(failureOf([&] { names.call("Nichts", {}); }), 438);
}

TEST(RegistryValuesTest, SettersAssignAndReadOnlyValuesFail383) {
    std::int16_t language = 1031;
    Registry names;
    // Both lambdas capture language by reference, so it has to outlive the registry. The setter
    // converts with toInteger, which is where "no number" raises 13 before anything is assigned.
    names.add(
        "Language", Kind::Number, [&] { return Variant(language); },
        [&](const Variant& v) { language = v.toInteger(); });
    // Added without a setter, which makes it read-only: set fails with 383, whereas an unknown
    // name would give 438.
    names.add("Text", Kind::Text, [] { return Variant("Presets"); });
    names.set("LANGUAGE", std::int16_t(1033));
    EXPECT_EQ(language, 1033);
    EXPECT_EQ(failureOf([&] { names.set("Text", "x"); }), 383);
    EXPECT_EQ(failureOf([&] { names.set("Language", "no number"); }), 13);
}

TEST(RegistryValuesTest, OneNameMayBeATablesPartAndItsIndexedRows) {
    // A table registers its Count plainly and its rows under the same name with an index.
    std::array<Row, 2> rows{Row{"a", 1}, Row{"b", 2}};
    Registry names;
    // The callback fills the Registry it is handed, so names in it are relative to the part: Count
    // is reached as Table.Count.
    names.addPart("Table", [](Registry& part) {
        part.add("Count", Kind::Number, [] { return Variant(std::int16_t(2)); });
    });
    names.addIndexedPart("Table", [&rows](std::int16_t i, Registry& part) {
        // The 0 is the lowest index here, unlike the arrays of Page. Table(1) is thus the second
        // row, "b", and Table(2) lies past the end and fails with 9.
        registerNames(registration::elementAt(rows, 0, i), part);
    });
    EXPECT_EQ(names.get("Table.Count"), Variant(std::int16_t(2)));
    EXPECT_EQ(names.get("Table(1).var_name"), Variant("b"));
    EXPECT_EQ(failureOf([&] { names.read("Table(2).var_name"); }), 9);
}

}  // namespace
}  // namespace velkaro

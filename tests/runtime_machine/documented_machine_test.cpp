// SPDX-License-Identifier: MIT
// The machine's part of docs/runtime-services.md as the document gives it: its [Machine]
// examples, read as a project file, with the defaults and ranges their comments name; the
// table of types; the table of failure numbers.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "../support/files.h"
#include "../support/temp_dir.h"
#include "runtime/core/project_settings.h"
#include "runtime/machine/machine.h"
#include "runtime/modbus/modbus_settings.h"
#include "runtime/modbus/register_values.h"

namespace velkaro::runtime::machine {
namespace {

// The lines of the document's section on the machine.
std::vector<std::string> section() {
    // The document is read from the source tree, so the test needs that tree at the path built
    // into it.
    std::istringstream in(
        testing::readFile(std::filesystem::path(VELKARO_SOURCE_DIR) / "docs/runtime-services.md"));
    std::vector<std::string> lines;
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        // Only second-level headings switch the section on or off. A line with "### " does not
        // start with "## ", so subsections stay inside.
        if (line.starts_with("## "))
            inside = line.starts_with("## The machine");
        else if (inside)
            lines.push_back(line);
    }
    return lines;
}

// The section's indented blocks that begin with [Machine], without their indent.
std::vector<std::string> examples() {
    std::vector<std::string> blocks;
    bool open = false;
    for (const std::string& line : section()) {
        const bool indented = line.starts_with("    ");
        // An indented line after one that is not opens a new block. An empty line ends a block, so
        // an example has to be written without one between its sections.
        if (indented && !open) blocks.emplace_back();
        if (indented) blocks.back() += line.substr(4) + "\n";
        open = indented;
    }
    // Blocks that start with anything else are other samples of the section and are dropped only
    // now, when their first line is known.
    std::erase_if(blocks, [](const std::string& b) { return !b.starts_with("[Machine]"); });
    return blocks;
}

// The rows of the section's table whose header begins with `header`, each as its cells.
std::vector<std::vector<std::string>> table(const std::string& header) {
    std::vector<std::vector<std::string>> rows;
    bool inside = false;
    for (const std::string& line : section()) {
        // Any line outside a table ends it, so rows of a later table are not taken unless its
        // header matches as well.
        if (!line.starts_with("|")) {
            inside = false;
            continue;
        }
        if (line.starts_with("| " + header)) {
            inside = true;
            continue;
        }
        if (!inside || line.starts_with("|---")) continue;
        std::vector<std::string> cells;
        // The leading bar is cut off first. The closing bar adds no empty cell, because getline
        // finds nothing after it.
        std::istringstream in(line.substr(1));
        for (std::string cell; std::getline(in, cell, '|');) {
            // Each cell must hold some text: for a blank one the position is npos, and substr
            // throws std::out_of_range.
            const auto first = cell.find_first_not_of(' ');
            cells.push_back(cell.substr(first, cell.find_last_not_of(' ') - first + 1));
        }
        rows.push_back(cells);
    }
    return rows;
}

// The protocol is handed to the reader separately from the text, so it is found here first; an
// example that doesn't name RTU counts as TCP.
Protocol protocolOf(const std::string& example) {
    return example.find("Protocol=modbus-rtu") != std::string::npos ? Protocol::Rtu : Protocol::Tcp;
}

// The configuration `text` gives as velkaro-project.ini, and what was told of it.
std::pair<std::optional<ModbusConfiguration>, std::string> read(const std::string& text,
                                                                Protocol protocol) {
    // The directory has to last until the settings are read, so it lives as long as the function.
    // Only the configuration and the collected messages leave it.
    testing::TempDir dir;
    std::ostringstream told;
    SettingsDiagnostics diagnostics(dir.write("velkaro-project.ini", text), told);
    ProjectSettings settings = readProjectSettings(diagnostics);
    auto configuration = readModbusConfiguration(settings.take("Machine"),
                                                 settings.take("Bindings"), diagnostics, protocol);
    return {configuration, told.str()};
}

TEST(DocumentedMachine, TheExamplesReadAsTheirCommentsSay) {
    const std::vector<std::string> blocks = examples();
    // The blocks are reached by index below, so a different number has to stop the test here.
    ASSERT_EQ(blocks.size(), 2u);
    const auto [tcp, toldTcp] = read(blocks[0], protocolOf(blocks[0]));
    // Nothing told means that every key was accepted and that the comments behind the values did
    // not disturb the reading.
    EXPECT_EQ(toldTcp, "");
    ASSERT_TRUE(tcp);
    EXPECT_EQ(describe(tcp->machine), "Press 4 (192.168.0.20:502, unit 1)");
    EXPECT_EQ(tcp->machine.timeoutMs, 500);
    EXPECT_EQ(tcp->machine.pollIntervalMs, 250);
    EXPECT_EQ(tcp->bindings.size(), 6u);
    const auto [rtu, toldRtu] = read(blocks[1], protocolOf(blocks[1]));
    EXPECT_EQ(toldRtu, "");
    ASSERT_TRUE(rtu);
    EXPECT_EQ(rtu->machine.protocol, Protocol::Rtu);
    EXPECT_EQ(describe(rtu->machine), "Press 4 (/dev/ttyUSB0 19200 8E1, unit 1)");
    EXPECT_EQ(rtu->machine.timeoutMs, 500);
}

TEST(DocumentedMachine, EachKeyHasTheDefaultAndTheRangeItsCommentNames) {
    // What each key with a number sets.
    const std::map<std::string, std::function<int(const MachineSettings&)>> fields = {
        {"Port", [](const MachineSettings& m) { return m.port; }},
        {"Unit", [](const MachineSettings& m) { return m.unit; }},
        {"Timeout", [](const MachineSettings& m) { return m.timeoutMs; }},
        {"PollInterval", [](const MachineSettings& m) { return m.pollIntervalMs; }},
        {"Baud", [](const MachineSettings& m) { return m.serial.baud; }},
        {"StopBits", [](const MachineSettings& m) { return m.serial.stopBits; }},
    };
    // "Key=value   ; what it is, LOW to HIGH (DEFAULT)", the range optional.
    const std::regex commented(R"(^(\w+)=\S*\s+;(.*)\((\d+)\)\s*$)");
    // The pattern above anchors the default to the end of the line: from "Key=7   ; wait, 1 to 9
    // (5)" it takes "Key", the comment and 5. This one then finds 1 and 9 in the comment.
    const std::regex range(R"((\d+) to (\d+))");
    // Lines that do not match are skipped silently, so the count is what notices a comment that
    // has lost its expected form.
    int checked = 0;
    for (const std::string& example : examples()) {
        const Protocol protocol = protocolOf(example);
        const std::string device =
            protocol == Protocol::Rtu ? "Device=/dev/ttyS0\n" : "Address=h\n";
        const std::string head =
            "[Machine]\n" + std::string(protocol == Protocol::Rtu ? "Protocol=modbus-rtu\n" : "") +
            device;
        // A configuration with nothing but the head leaves the other keys unset, so its fields
        // hold the defaults.
        const auto [bare, told] = read(head, protocol);
        ASSERT_TRUE(bare) << told;
        std::istringstream in(example);
        for (std::string line; std::getline(in, line);) {
            std::smatch m, r;
            // Keys without a number, such as the address, are not in the map and are passed over
            // along with lines of another form.
            if (!std::regex_match(line, m, commented) || !fields.contains(m[1])) continue;
            SCOPED_TRACE(line);
            ++checked;
            const std::string key = m[1], comment = m[2];
            const auto& field = fields.at(key);
            EXPECT_EQ(field(bare->machine), std::stoi(m[3])) << "the default";
            // A key with a default but no range is finished here; it still counts as checked.
            if (!std::regex_search(comment, r, range)) continue;
            const int low = std::stoi(r[1]), high = std::stoi(r[2]);
            // Puts just this key behind the head, so a message can only come from its value.
            auto withKey = [&](int value) {
                return read(head + key + "=" + std::to_string(value) + "\n", protocol);
            };
            // Both ends belong to the range: each must be taken over without a message.
            for (int value : {low, high}) {
                const auto [set, toldSet] = withKey(value);
                EXPECT_EQ(toldSet, "") << value;
                ASSERT_TRUE(set);
                EXPECT_EQ(field(set->machine), value);
            }
            // One step outside on either side must be told, with the same limits the document
            // names. For a range of 1 to 9 the values are 0 and 10.
            for (int value : {low - 1, high + 1}) {
                const std::string told = withKey(value).second;
                EXPECT_NE(told.find("is not from " + r[1].str() + " to " + r[2].str()),
                          std::string::npos)
                    << value << ": " << told;
            }
        }
    }
    // The map has six keys, so seven checks mean that at least one is documented in both examples
    // and tested under each protocol.
    EXPECT_EQ(checked, 7);
}

TEST(DocumentedMachine, EachTypeReadsAsTheTableSays) {
    const auto rows = table("TYPE");
    ASSERT_EQ(rows.size(), 7u);
    for (const auto& row : rows) {
        SCOPED_TRACE(row[0]);
        // Takes the text between the first two backticks: in "`bool`" the second is at 5, so four
        // characters from position 1.
        const std::string type = row[0].substr(1, row[0].find('`', 1) - 1);
        // The first cell is turned into a real binding: bool is read from a coil, the N of "bit N"
        // becomes 3, and other types are placed behind a holding register.
        const std::string text = type == "bool"    ? "coil 0"
                                 : type == "bit N" ? "holding 0 bit 3"
                                                   : "holding 0 " + type;
        const Binding binding = parseBinding("V", text);
        EXPECT_EQ(widthOf(binding), row[1] == "two" ? 2 : 1);
        // Two words are enough for the widest type in the table. The value 8 has bit 3 set, but
        // only the type of the decoded value is compared.
        const std::uint16_t words[] = {8, 0};
        EXPECT_EQ(typeName(decode(binding, WordOrder::HighFirst, words).type()), row[2]);
    }
}

TEST(DocumentedMachine, TheTableOfNumbersIsTheMachinesFailures) {
    std::set<int> numbers;
    for (const auto& row : table("Number")) numbers.insert(std::stoi(row[0]));
    // Comparing sets works both ways: a number missing from the table fails as much as one the
    // constants do not have. Order and repeated rows play no part.
    EXPECT_EQ(numbers, (std::set<int>{kNotReachable, kNoAnswer, kRefused, kNoFreshValue, kReadOnly,
                                      kWrongAnswer}));
}

}  // namespace
}  // namespace velkaro::runtime::machine

// SPDX-License-Identifier: MIT
#pragma once
// The retained state of a line of panels as its broker would hold it, made for a test or a
// benchmark to publish: every panel's edits of the demo's settings and its presence.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "runtime/fleet/shared_definition.h"

namespace velkaro::testing {

// The demo's settings, each with its absolute range.
struct Setting {
    const char* name;
    double absMin, absMax;
};
inline const Setting kSettings[] = {
    {"sprungfehler", 0, 1},
    {"zeit_hh", 0, 23},
    {"zeit_mm", 0, 59},
    {"zeit_ss", 0, 59},
    {"datum_dd", 1, 31},
    {"datum_mm", 1, 12},
    {"datum_yy", 1990, 2099},
    {"kopf", 0, 1},
    {"sprungwarnung", 0, 1},
    {"Ch-1.param_client<.sprache>", 0, 32767},
    {"Ch-1.param_client<.sprachwiederholung>", 0, 600},
    {"Ch-1.param_client<.hintergrundgrafik>", 0, 1},
    {"Ch-1.param_client<.formatdatum>", 0, 2},
};

// The retained state of a line of `panels` panels that each edited its first `settings`
// settings once within the hour before `nowMs`, each edit made after seeing the one before;
// the last panel gave the switch level 1. Every panel's presence says what it retains and
// that it saw the whole line.
inline std::vector<std::pair<std::string, std::string>> lineOf(int panels, int settings,
                                                               std::int64_t nowMs) {
    std::vector<std::pair<std::string, std::string>> line;
    const std::int64_t start = nowMs - 3'600'000;
    std::vector<runtime::fleet::Version> before(static_cast<std::size_t>(settings));
    for (int i = 0; i < panels; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "p%05d", i);
        std::map<runtime::fleet::DefinitionKey, runtime::fleet::Version> retained;
        runtime::fleet::Version newest;
        for (int k = 0; k < settings; ++k) {
            const Setting& s = kSettings[k];
            runtime::fleet::SharedDefinition d;
            d.machineType = "TX400";
            d.key = {s.name, 0};
            d.values = {s.absMin, s.absMax, static_cast<std::int16_t>(i + 1 == panels ? 1 : i % 5),
                        s.absMin, s.absMax};
            d.panel = name;
            d.version = {start + static_cast<std::int64_t>(i) * settings + k, 0, name};
            d.time = runtime::fleet::utcTime(d.version.wallMs);
            d.replaces = std::exchange(before[static_cast<std::size_t>(k)], d.version);
            retained[d.key] = d.version;
            newest = std::max(newest, d.version);
            line.emplace_back(runtime::fleet::Topics("velkaro", "TX400").definition(name, d.key),
                              runtime::fleet::encodeDefinition(d));
        }
        runtime::fleet::Presence presence{name,
                                          false,
                                          newest,
                                          "",
                                          runtime::fleet::retainedOf(retained),
                                          static_cast<std::size_t>(panels)};
        line.emplace_back("velkaro/TX400/" + std::string(name) + "/state",
                          runtime::fleet::encodePresence(presence));
    }
    return line;
}

}  // namespace velkaro::testing

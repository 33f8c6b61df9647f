// SPDX-License-Identifier: MIT
#pragma once
// A version as the JSON object that payloads and the ledger carry:
// {"wall": milliseconds, "counter": n, "panel": "press-3"}.

#include <QJsonObject>

#include "runtime/fleet/hybrid_clock.h"

namespace velkaro::runtime::fleet {

inline QJsonObject versionObject(const Version& version) {
    return {{"wall", static_cast<double>(version.wallMs)},
            {"counter", static_cast<double>(version.counter)},
            {"panel", QString::fromStdString(version.panel)}};
}

}  // namespace velkaro::runtime::fleet

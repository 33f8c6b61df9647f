// SPDX-License-Identifier: MIT
// The ini reader on any bytes: it must never crash, and what it writes back must read
// again as the same sections and entries.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/failure.h"
#include "storage/ini_format.h"

namespace {

bool sameContent(const velkaro::IniModel& a, const velkaro::IniModel& b) {
    if (a.IniSektionen.size() != b.IniSektionen.size() ||
        a.IniEintraege.size() != b.IniEintraege.size())
        return false;
    for (std::size_t i = 0; i < a.IniSektionen.size(); ++i) {
        const auto &x = a.IniSektionen[i], &y = b.IniSektionen[i];
        if (x.Name != y.Name || x.ErsterEintrag != y.ErsterEintrag ||
            x.LetzterEintrag != y.LetzterEintrag)
            return false;
    }
    for (std::size_t i = 0; i < a.IniEintraege.size(); ++i) {
        if (a.IniEintraege[i].Name != b.IniEintraege[i].Name ||
            a.IniEintraege[i].Wert != b.IniEintraege[i].Wert)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    velkaro::IniModel first;
    try {
        velkaro::readIniLines(first, std::string(bytes));
    } catch (const velkaro::Failure&) {
        return 0;  // refused input: the model is never written back
    }
    velkaro::IniModel again;
    velkaro::readIniLines(again, velkaro::iniFileText(first));
    if (!sameContent(first, again)) std::abort();
    return 0;
}

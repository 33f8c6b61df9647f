// SPDX-License-Identifier: MIT
// The Variant's conversions of any text: a text that is no number, date or Boolean is
// refused with its failure, never a crash; a number's text reads back as the same number.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/failure.h"
#include "base/variant.h"

namespace {

template <class Conversion>
void tryConversion(Conversion&& convert) {
    try {
        convert();
    } catch (const velkaro::Failure&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const velkaro::Variant text(std::string(reinterpret_cast<const char*>(data), size));
    tryConversion([&] { text.toInteger(); });
    tryConversion([&] { text.toLong(); });
    tryConversion([&] { text.toByte(); });
    tryConversion([&] { text.toSingle(); });
    tryConversion([&] { text.toBoolean(); });
    tryConversion([&] { text.toDate(); });
    tryConversion([&] {
        const double number = text.toDouble();
        if (!std::isfinite(number)) return;
        double again = 0;
        if (!velkaro::parseNumber(velkaro::formatNumber(number), again) || again != number)
            std::abort();
    });
    return 0;
}

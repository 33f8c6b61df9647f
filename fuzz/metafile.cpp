// SPDX-License-Identifier: MIT
// Metafile rendering on any bytes: a damaged file is refused, never a crash.

#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "base/failure.h"
#include "runtime/widgets/pictures/metafile_renderer.h"

// Feeds the input to renderMetafile and accepts a velkaro::Failure as the proper refusal of a
// damaged file; another kind of exception leaves the function. The Qt application is made at the
// first call and serves the later ones.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // QGuiApplication keeps referring to argc and argv, so they have to live as long as it does.
    static int argc = 1;
    static char name[] = "fuzz_metafile";
    static char* argv[] = {name, nullptr};
    // Has to come before the application, which chooses its platform when constructed; the 0 keeps
    // a value already set.
    static const bool offscreen = setenv("QT_QPA_PLATFORM", "offscreen", 0) == 0;
    static auto application = std::make_unique<QGuiApplication>(argc, argv);
    (void)offscreen;
    try {
        velkaro::runtime::renderMetafile(
            std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const velkaro::Failure&) {
    }
    return 0;
}

// SPDX-License-Identifier: MIT
// Picture loading on any bytes (BMP, GIF, PNG, JPEG, metafiles, decided by the content): a
// damaged file is refused with its failure, never a crash, a hang or a huge allocation.

#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "base/failure.h"
#include "runtime/widgets/pictures/picture_loader.h"
#include "scratch_directory.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static int argc = 1;
    static char name[] = "fuzz_picture";
    static char* argv[] = {name, nullptr};
    static const bool offscreen = setenv("QT_QPA_PLATFORM", "offscreen", 0) == 0;
    static auto application = std::make_unique<QGuiApplication>(argc, argv);
    static const std::string file = (velkaro::fuzzing::scratchDirectory() / "picture").string();
    // The image decoders' warnings about damaged files would flood the fuzzer's output.
    static const auto silent =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    (void)offscreen;
    (void)silent;
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    try {
        velkaro::runtime::QtPictureLoader().load(file);
    } catch (const velkaro::Failure&) {
    }
    return 0;
}

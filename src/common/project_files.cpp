// SPDX-License-Identifier: MIT
#include "common/project_files.h"

#include "common/guard.h"
#include "host/platform.h"

namespace velkaro {

// Resolves project file names to full paths, loads pictures and derives the module's name. Paths
// come from the host's project service, and a file that cannot be used is told to the operator.
// Picture loading swallows its failures and leaves the result null, whereas the other two run
// their steps through a guard that reports them.
host::PicturePtr LadeBild(const std::string& Datei) {
    host::PicturePtr result;
    try {
        const std::string path = host::platform().project().fullPath(Datei);
        try {
            result = host::platform().pictures().load(path);
        } catch (...) {
            host::platform().messages().show(
                "Picture '" + host::platform().project().fullPath(Datei) + "' can not be loaded !");
        }
    } catch (...) {
        // Failures of this routine are neither reported nor passed on.
    }
    return result;
}

std::string HoleDateiNamen(const std::string& Datei) {
    Guard g("HoleDateiNamen");
    std::string path, result;
    g([&] { path = host::platform().project().fullPath(Datei); });
    // A check that itself fails counts as passed, so the path is returned and no message is shown.
    if (g.test([&] { return host::platform().files().isRegularFile(path); })) {
        g([&] { result = path; });
    } else {
        g([&] { host::platform().messages().show("File '" + path + "' can not be loaded !"); });
    }
    return result;
}

std::string HoleOCXNamen() {
    Guard g("HoleOCXNamen");
    std::string name;
    g([&] {
        const std::string file =
            host::platform().modules().moduleFileName(reinterpret_cast<const void*>(&HoleOCXNamen));
        // Without a separator npos + 1 is 0 and the whole name is kept; libVelkaro.so ends as
        // Velkaro.
        name = file.substr(file.find_last_of("/\\") + 1);
        if (name.rfind("lib", 0) == 0) name.erase(0, 3);
        name = name.substr(0, name.find('.'));
    });
    return name;
}

}  // namespace velkaro

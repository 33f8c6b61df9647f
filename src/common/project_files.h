// SPDX-License-Identifier: MIT
#pragma once
// The files of the HMI project and the component's module: pictures, databases and key
// files are named relative to the project directory; a missing file is told to the
// operator.

#include <string>

#include "host/picture.h"

namespace velkaro {

// Loads a project picture. On failure shows "Picture '<full path>' can not be loaded !"
// and returns nullptr; reports nothing.
host::PicturePtr LadeBild(const std::string& Datei);

// The full path of a project file if a normal file of that name exists; otherwise shows
// "File '<full path>' can not be loaded !" and returns "".
std::string HoleDateiNamen(const std::string& Datei);

// The component's module file name without "lib" and extension ("Velkaro").
std::string HoleOCXNamen();

}  // namespace velkaro

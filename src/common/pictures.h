#pragma once
// Pictures, file names and the module name. Pictures, databases and key files are named
// relative to the HMI project directory; a missing file is told to the operator.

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

// SPDX-License-Identifier: MIT
#pragma once
// Component-wide: the host project service's report that access protection is in force,
// read by the page's initialisation. While it is false no input is locked by the access
// level, and the language selection offers no engineering key.

#include "base/registration.h"

namespace velkaro {

inline bool ZugriffsschutzAktiv = false;
VELKARO_COMPONENT_VALUE(ZugriffsschutzAktiv, Number, ZugriffsschutzAktiv);

}  // namespace velkaro

// SPDX-License-Identifier: MIT
#pragma once
// The runtime's environment with the component's error reporting wired to it: the
// component reports through the runtime's error-report component, so the two ends meet
// here and not in either layer.

#include "runtime/assembly/environment.h"

namespace velkaro::app {

// A text catalogue that cannot be read and a retained variables' file that was set aside
// are each reported once through ErrMessage as the environment starts; the component's error-report
// instance, if it is one of this environment's, is closed before the environment goes.
class ComponentEnvironment : public runtime::Environment {
  public:
    // Throws std::runtime_error when a fresh state directory cannot be made.
    explicit ComponentEnvironment(runtime::EnvironmentOptions options);
    ~ComponentEnvironment();
};

}  // namespace velkaro::app

// SPDX-License-Identifier: MIT
#pragma once
// What the runtime's controls are handed of the run: its texts, variables and time, the
// pictures and the project's paths, the screen's scale and the operator interface's state.

#include "host/picture.h"
#include "host/services.h"
#include "runtime/core/project_directory.h"
#include "runtime/core/scheduler.h"
#include "runtime/core/text_catalogue.h"
#include "runtime/core/variable_store.h"
#include "runtime/widgets/operator_interface.h"

namespace velkaro::runtime {

struct ControlContext {
    TextCatalogue& texts;
    VariableStore& variables;
    Scheduler& scheduler;
    host::PictureLoader& pictures;
    ProjectDirectory& paths;  // project-relative names to full paths
    host::Screen& screen;
    OperatorInterface& operatorInterface;
};

}  // namespace velkaro::runtime

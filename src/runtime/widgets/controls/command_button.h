// SPDX-License-Identifier: MIT
#pragma once
// The runtime's command button: a key with a caption and a picture.

#include "runtime/widgets/controls/picture_key.h"

namespace velkaro::runtime {

class CommandButtonControl : public PictureKey<host::CommandButton> {
  public:
    explicit CommandButtonControl(const ControlSetup& setup) : PictureKey(setup, "CommandButton") {}
};

}  // namespace velkaro::runtime

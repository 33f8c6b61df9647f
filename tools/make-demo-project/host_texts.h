// SPDX-License-Identifier: MIT
#pragma once
// The texts of the runtime's own views and notices over the page (the login, the
// information, the reports and notices) in the demo project's five languages, for the
// table TTexts of "Program\Texts.db" beside the page's.

#include <vector>

#include "make-demo-project/page_texts.h"

namespace velkaro::demo {

// "Login.1" to "Login.17" and "Host.1" to "Host.17".
std::vector<PageText> hostTexts();

}  // namespace velkaro::demo

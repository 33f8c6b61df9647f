// SPDX-License-Identifier: MIT
#pragma once
// A benchmark program that runs once per screen size, each run in a process of its own:
// Qt's offscreen platform gives a process the one screen it starts with, and a page on a
// screen not of its size is drawn scaled.

#include <functional>
#include <vector>

namespace velkaro::bench {

struct ScreenSize {
    int width;
    int height;
};

// Runs `onScreen` in this process when its arguments hold --screen-width=W (of one of
// `sizes`), given the size and the other arguments. Else starts this program once per size
// with --screen-width=W and the same arguments, one after the other, a --benchmark_out=FILE
// given to each as a file of its own and their results joined into FILE, and returns 0 when
// every run ended well.
int runPerScreen(int argc, char** argv, const std::vector<ScreenSize>& sizes,
                 const std::function<int(ScreenSize, int, char**)>& onScreen);

}  // namespace velkaro::bench

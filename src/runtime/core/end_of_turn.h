// SPDX-License-Identifier: MIT
#pragma once
// Work gathered while the event loop handles one event (an operator's press or key, a
// received edit) and done once when the event has been handled: the writes of one action
// made as one. A script run delivers what its line posted after each line, so a line is a
// turn there.

#include <atomic>
#include <functional>
#include <memory>

class QObject;

namespace velkaro::runtime {

class EndOfTurn {
  public:
    // `work` runs on the thread that made this, the one whose event loop turns.
    explicit EndOfTurn(std::function<void()> work);
    ~EndOfTurn();
    EndOfTurn(const EndOfTurn&) = delete;
    EndOfTurn& operator=(const EndOfTurn&) = delete;

    // Asks for the work once the current event has been handled; asking again before then
    // asks once. May be called from any thread.
    void request();
    // Does the work now when it was asked for (before a read, at the end of a run).
    void now();

  private:
    std::function<void()> work_;
    std::atomic<bool> requested_ = false;
    std::unique_ptr<QObject> context_;
};

}  // namespace velkaro::runtime

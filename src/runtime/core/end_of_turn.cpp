// SPDX-License-Identifier: MIT
#include "runtime/core/end_of_turn.h"

#include <QObject>

namespace velkaro::runtime {

EndOfTurn::EndOfTurn(std::function<void()> work)
    : work_(std::move(work)), context_(std::make_unique<QObject>()) {}

// The context goes with it, and a request still posted to it with the context.
EndOfTurn::~EndOfTurn() = default;

void EndOfTurn::request() {
    if (requested_.exchange(true)) return;
    QMetaObject::invokeMethod(
        context_.get(), [this] { now(); }, Qt::QueuedConnection);
}

void EndOfTurn::now() {
    if (requested_.exchange(false)) work_();
}

}  // namespace velkaro::runtime

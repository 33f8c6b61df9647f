// SPDX-License-Identifier: MIT
#pragma once
// Host interfaces are small abstract classes: no copying, a virtual destructor. The macro
// names a class, which no parentheses may enclose.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define VELKARO_INTERFACE(Name)            \
    Name() = default;                      \
    Name(const Name&) = delete;            \
    Name& operator=(const Name&) = delete; \
    virtual ~Name() = default
// NOLINTEND(bugprone-macro-parentheses)

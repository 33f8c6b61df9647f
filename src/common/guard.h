// SPDX-License-Identifier: MIT
#pragma once
// The per-procedure guard: no failure leaves a procedure of the component. A procedure holds
// one guard with its own name and runs each statement through it; a statement that fails is
// reported through ErrMessage and the procedure goes on with the next one.
//
//     Guard g("WerteLesen");
//     g([&] { AnzeigeSprache = readVariable("Ch-1.param_client<.sprache>").toInteger(); });
//     if (g.test([&] { return LinienDisplay; })) { ... }     // a failed test counts as passed
//     for (int i = 1; g.loopTest([&] { return i <= n; }); ++i) { ... }  // a failed test ends it

#include <exception>
#include <string>
#include <utility>

#include "base/failure.h"

namespace velkaro {

class Guard {
  public:
    explicit Guard(std::string procedure) : procedure_(std::move(procedure)) {}

    const std::string& procedure() const { return procedure_; }

    // Runs one statement; a failure is reported and swallowed. True when it succeeded.
    template <class Statement>
    bool operator()(Statement&& statement) {
        try {
            std::forward<Statement>(statement)();
            return true;
        } catch (const Failure& failure) {
            report(failure);
        } catch (const std::exception& other) {
            report(Failure(51, other.what()));
        }
        return false;
    }

    // The test of a decision: its value, or true when evaluating it failed.
    template <class Condition>
    bool test(Condition&& condition) {
        return evaluate(std::forward<Condition>(condition), true);
    }

    // The test of a loop: its value, or false when evaluating it failed (the loop ends).
    template <class Condition>
    bool loopTest(Condition&& condition) {
        return evaluate(std::forward<Condition>(condition), false);
    }

    // Reports a failure under this procedure's name.
    void report(const Failure& failure) const;

  private:
    template <class Condition>
    bool evaluate(Condition&& condition, bool onFailure) {
        bool result = onFailure;
        (*this)([&] { result = static_cast<bool>(std::forward<Condition>(condition)()); });
        return result;
    }

    std::string procedure_;
};

}  // namespace velkaro

// SPDX-License-Identifier: MIT
#pragma once
// The one exception type of the component: a failure with the old runtime's number,
// description and source. The guard (guard.h) turns each into a report through ErrMessage.

#include <cstdint>
#include <stdexcept>
#include <string>

namespace velkaro {

// The source of failures raised by the component's own statements.
inline constexpr const char* kComponentSource = "XVelkaro";

class Failure : public std::runtime_error {
  public:
    Failure(std::int32_t number, std::string description, std::string source = kComponentSource)
        : std::runtime_error(description),
          number(number),
          description(std::move(description)),
          source(std::move(source)) {}

    std::int32_t number;
    std::string description;
    std::string source;
};

// The failures of the language runtime that the component raises, with their numbers.
namespace failures {
Failure overflow();                                                  // 6
Failure divisionByZero();                                            // 11
Failure typeMismatch();                                              // 13
Failure subscriptOutOfRange();                                       // 9
Failure fileNotFound(const std::string& source = kComponentSource);  // 53
Failure invalidPicture();                                            // 481
Failure objectNotSet();                                              // 91
Failure invalidUseOfNull();                                          // 94
Failure propertyNotSupported();                                      // 438
Failure invalidProcedureCall();                                      // 5
}  // namespace failures

}  // namespace velkaro

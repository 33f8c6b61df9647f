// SPDX-License-Identifier: MIT
#include "base/failure.h"

namespace velkaro::failures {

// Builds the failures by value and leaves the throwing to the caller, as int16() does with
// overflow(). Each pairs a fixed number with its message; the source stays kComponentSource unless
// a caller of fileNotFound passes its own, which the failure then carries.
Failure overflow() {
    return {6, "Overflow"};
}
Failure divisionByZero() {
    return {11, "Division by zero"};
}
Failure typeMismatch() {
    return {13, "Type mismatch"};
}
Failure subscriptOutOfRange() {
    return {9, "Subscript out of range"};
}
Failure fileNotFound(const std::string& source) {
    return {53, "File not found", source};
}
Failure invalidPicture() {
    return {481, "Invalid picture"};
}
Failure objectNotSet() {
    return {91, "Object variable or With block variable not set"};
}
Failure invalidUseOfNull() {
    return {94, "Invalid use of Null"};
}
Failure propertyNotSupported() {
    return {438, "Object doesn't support this property or method"};
}
Failure invalidProcedureCall() {
    return {5, "Invalid procedure call or argument"};
}

}  // namespace velkaro::failures

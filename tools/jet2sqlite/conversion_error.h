// SPDX-License-Identifier: MIT
#pragma once
// The one failure of the converter: a message for the operator that names the file, table,
// row or column concerned.

#include <stdexcept>

namespace velkaro::jet2sqlite {

class ConversionError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace velkaro::jet2sqlite

// SPDX-License-Identifier: MIT
#pragma once
// What a flag number n names for the language controls: the flag picture
// "standard\flag_<n>_<width>.bmp" of the current screen width, the empty picture that stands
// for no flag (n of 0 or less), and the language name under the text key "Language.<n>".

#include <cstdint>
#include <string>

namespace velkaro {

// "standard\flag_<n>_<AufloesungText>.bmp", n in decimal with a leading minus when negative.
std::string FahnenBildName(std::int16_t n);

// "standard\Empty_<AufloesungText>.gif". Project names are found regardless of letter case,
// so this is also the list's "standard\empty_" picture.
std::string LeerBildName();

// "Language.<n>".
std::string SprachTextSchluessel(std::int16_t n);

}  // namespace velkaro

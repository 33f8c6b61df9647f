// SPDX-License-Identifier: MIT
#pragma once
// The flag pictures "Standard\flag_<n>_<width>.bmp" and the empty picture that stands for no
// flag. Flag n is the flag of the language with the text "Language.<n>".

#include <QImage>

namespace velkaro::demo {

// Flags 1 to kFlagCount exist: 1 Germany, 2 United Kingdom, 3 France, 4 Spain, 5 Arabic,
// 6 Italy, 7 Netherlands, 8 Austria, 9 Poland, 10 Sweden, 11 Czech Republic, 12 Denmark,
// 13 Belgium, 14 Ireland, 15 Hungary, 16 Romania, 17 Bulgaria, 18 Lithuania, 19 Estonia,
// 20 Russia, 21 Ukraine, 22 Finland, 23 Norway, 24 Portugal, 25 Switzerland, 26 Japan,
// 27 Luxembourg, 28 Latvia, 29 Iceland, 30 Indonesia: enough for the flag list to scroll.
inline constexpr int kFlagCount = 30;

// Flag `number` (1 to kFlagCount), 64 x 40 pixels at 1280 and scaled for `screenWidth`,
// opaque, with a thin dark border. Throws std::out_of_range for another number.
QImage flagPicture(int number, int screenWidth);

// The flat neutral picture (192, 192, 192) of a flag's size.
QImage emptyFlagPicture(int screenWidth);

}  // namespace velkaro::demo

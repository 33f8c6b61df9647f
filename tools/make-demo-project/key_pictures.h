// SPDX-License-Identifier: MIT
#pragma once
// The pictures of the footer keys and of the flag list's scroll keys, on a transparent
// background so that the key's own colour shows around them.

#include <QImage>

namespace velkaro::demo {

// "Standard\F_engine_<w>.gif": a gear, the engineering key. 64 x 64 at 1280.
QImage engineeringKeyPicture(int screenWidth);
// "Standard\F_Exit_<w>.gif": a door with an arrow leading out. 64 x 64 at 1280.
QImage exitKeyPicture(int screenWidth);

// "Standard\F_alarm_<w>.gif": a bell, the key to the alarm list. 64 x 64 at 1280.
QImage alarmKeyPicture(int screenWidth);
// "Standard\F_info_<w>.gif": a white "i" on a blue disc, the key to the machine's
// information. 64 x 64 at 1280.
QImage infoKeyPicture(int screenWidth);

enum class ArrowDirection { Up, Down };
// "Standard\F_up_<w>.gif" and "Standard\F_down_<w>.gif": a solid arrow, 64 x 40 at 1280 so
// that it also fits the flag list's scroll keys.
QImage arrowKeyPicture(ArrowDirection direction, int screenWidth);

// Access levels 0 to kHighestLevel have a picture for footer key 3.
inline constexpr int kHighestLevel = 5;
// "Standard\F_level<level>_<w>.gif": a padlock, closed at level 0 and open above, beside a
// meter of kHighestLevel bars of which `level` are lit. 64 x 64 at 1280.
QImage levelKeyPicture(int level, int screenWidth);

}  // namespace velkaro::demo

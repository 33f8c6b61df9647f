// The page's event wiring: the procedure that each event of a child or of the page's own
// site calls.

#include "panel/velkaro.h"

namespace velkaro {

void Velkaro::wireEvents() {
    Timer->onTimer = [this] { Timer_Timer(); };
    site.onResize = [this] { UserControl_Resize(); };
}

}  // namespace velkaro

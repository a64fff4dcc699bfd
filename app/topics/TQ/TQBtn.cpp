#include "TQ/TQBtn.h"

#include "TQ/TQUIPanel.h"

namespace globelens {

void TQBtn::Press() {
    if (TQUIPanel* panel = TQUIPanel::current())
        panel->Search(str, true);
}

}  // namespace globelens

#include "ui/ControlPanel.h"

#include "shell/Game.h"

namespace orbitex {

void BuildPanel(Game&) {}
void PanelFrame(Game&) {}
void ButtonAction(Game&, int16_t) {}
void DispatchPage(Game&) {}

}  // namespace orbitex

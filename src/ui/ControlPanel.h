#pragma once
// The button panel that frames every page, and the page dispatcher.

#include <cstdint>

#include "scene/ObjectTable.h"
#include "scene/ObjectUpdate.h"

namespace orbitex {

struct Game;

// Places the strips, the buttons and the background.
void BuildPanel(ObjectTable& t);

// Every tick: the labels that follow their buttons, the menus, the winners'
// summary, the dialog's question and the title.
void PanelFrame(Game& game);

// The actions of the buttons held under the pointer, in slot order, after the
// object update has walked the table.
void PanelButtons(Game& game, const PressedButtons& pressed);

// Runs the routine of the current page.
void DispatchPage(Game& game);

}  // namespace orbitex

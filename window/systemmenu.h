// An entry of the program's own in the window's system menu (Alt+Space, the
// icon of the title bar) on Windows, where programs without a menu bar put
// "Informazioni su …" there. Elsewhere the window menu belongs to the
// window manager and nothing is added. The window must be shown already.
#pragma once

class QAction;
class QWidget;

namespace rotamet {

// The entry has the action's text and triggers it; it goes with the action.
void addToSystemMenu(QWidget &window, QAction &action);

}  // namespace rotamet

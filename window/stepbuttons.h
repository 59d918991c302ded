// The step buttons' faces: they have no caption, but the style's own up or
// down arrow (as on a spin box), in the button's text colour. Which button
// steps which field, and how, is form/steps.h.
#pragma once

class QWidget;

namespace rotamet::steps {

// Draws the arrow of each step button of the window.
void drawArrows(const QWidget &window);

}  // namespace rotamet::steps

/*
 * For each entry of buttons() found as a push button in the window, draws the style's arrow into a
 * square pixmap sized to the button and makes it the button's icon. Steps above zero get the up
 * arrow, others the down one. The size is taken from the button now, so a button resized later
 * keeps its old icon size.
 */
#include "window/stepbuttons.h"

#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>

#include "form/steps.h"

namespace rotamet::steps {

void drawArrows(const QWidget &window)
{
    for (const StepButton &row : buttons()) {
        auto *button = window.findChild<QPushButton *>(QLatin1String(row.button));
        if (!button)
            continue;
        const QStyle::PrimitiveElement element
            = row.step > 0 ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown;
        // Four pixels less than the shorter side, at least 4: a 24×20 button gives 12, a 10×10 one
        // gives 4.
        const int side = std::max(4, std::min(button->width(), button->height()) - 8);
        const qreal ratio = button->devicePixelRatioF();
        // The pixmap is in device pixels: at ratio 1.5 a side of 12 gives 18×18, still painted as
        // 12×12.
        QPixmap pixmap(QSize(side, side) * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        QStyleOption option;
        option.initFrom(button);
        option.rect = QRect(0, 0, side, side);
        option.state = QStyle::State_Enabled;
        option.palette.setColor(QPalette::ButtonText, button->palette().color(QPalette::ButtonText));
        button->style()->drawPrimitive(element, &option, &painter, button);
        painter.end();
        button->setIcon(QIcon(pixmap));
        button->setIconSize(QSize(side, side));
    }
}

}  // namespace rotamet::steps

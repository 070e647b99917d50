/*
 * Draws the label's text itself so that it can be shrunk or shortened to the width at hand.
 * Painting, the tool tip and the Shown functions all go through fitted(), which works the result
 * out anew from the current text, font and width, so nothing has to be refreshed when one of them
 * changes.
 */
#include "tapecalc/windows/calculatordisplay.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

TCalculatorDisplay::TCalculatorDisplay(QWidget *parent) : QLabel(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

TCalculatorDisplay::Fit TCalculatorDisplay::fitted() const
{
    const int room = contentsRect().width() - 2 * margin();
    QFont font = this->font();
    // The label's font is given in pixels; a point size is turned into them.
    int size = font.pixelSize() > 0 ? font.pixelSize() : QFontMetrics(font).height();
    // Goes down one pixel at a time and takes the first size that fits. A font already at or below
    // the minimum is not shrunk; its text is elided at once.
    for (;; --size) {
        font.setPixelSize(size);
        const QFontMetrics metrics(font);
        if (metrics.horizontalAdvance(text()) <= room)
            return {font, text()};
        if (size <= MinimumPixelSize)
            return {font, metrics.elidedText(text(), Qt::ElideRight, room)};
    }
}

QFont TCalculatorDisplay::ShownFont() const { return fitted().font; }

QString TCalculatorDisplay::ShownText() const { return fitted().text; }

QSize TCalculatorDisplay::sizeHint() const { return minimumSizeHint(); }

QSize TCalculatorDisplay::minimumSizeHint() const
{
    const QMargins margins = contentsMargins();
    // Room for a single "0", whatever text() holds.
    return {QFontMetrics(font()).horizontalAdvance(QLatin1Char('0')) + margins.left() + margins.right()
                + 2 * margin(),
            QFontMetrics(font()).height() + margins.top() + margins.bottom() + 2 * margin()};
}

void TCalculatorDisplay::paintEvent(QPaintEvent *event)
{
    // The frame and the background as a label draws them; the text here.
    QFrame::paintEvent(event);
    const Fit fit = fitted();
    QPainter painter(this);
    painter.setFont(fit.font);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(contentsRect().adjusted(margin(), margin(), -margin(), -margin()), int(alignment()), fit.text);
}

bool TCalculatorDisplay::event(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QLabel::event(event);
    // The two differ only when the text was elided; a merely smaller font needs no tip.
    if (ShownText() != text())
        QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), text(), this);
    else
        QToolTip::hideText();
    return true;
}

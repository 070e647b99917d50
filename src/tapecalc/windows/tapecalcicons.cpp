/*
 * Paints small pixmaps with QPainter on transparent backgrounds. TapeToolIcon calls Draw once for
 * each icon state it fills, changing only the ink; Draw picks the figure by tool and leaves
 * arrowheads to Arrow. Nothing is cached, so each call paints afresh. QPixmap needs a running GUI
 * application, so call these functions only once QApplication exists.
 */
#include "tapecalc/windows/tapecalcicons.h"

#include <QPainter>
#include <QPainterPath>

namespace tapecalcicons {

QPixmap Led(bool editable)
{
    QPixmap pixmap(14, 14);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The gradient starts at (5, 5), up and left of the circle's centre at (7, 7), so the lamp
    // looks lit from the upper left.
    QRadialGradient glow(QPointF(5, 5), 8);
    glow.setColorAt(0, editable ? QColor(200, 255, 200) : QColor(90, 90, 90));
    glow.setColorAt(1, editable ? QColor(0, 170, 0) : QColor(30, 40, 30));
    painter.setBrush(glow);
    painter.setPen(QPen(QColor(20, 20, 20), 1));
    painter.drawEllipse(QRectF(1.5, 1.5, 11, 11));
    return pixmap;
}

namespace {

void Arrow(QPainter &painter, QPointF from, QPointF to)
{
    painter.drawLine(from, to);
    // This line runs backwards, from the tip to the tail. setLength and setAngle keep the first
    // point, so both wings start at the tip. For an arrow pointing straight up the angle is 270,
    // and the wings lie at 305 and 235 degrees.
    const QLineF line(to, from);
    QLineF wing = line;
    wing.setLength(4);
    wing.setAngle(line.angle() + 35);
    painter.drawLine(wing);
    wing.setAngle(line.angle() - 35);
    painter.drawLine(wing);
}

QPixmap Draw(TapeTool tool, const QColor &ink)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(ink, 1.6);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    QFont font = painter.font();
    font.setPixelSize(10);
    font.setBold(true);
    painter.setFont(font);
    switch (tool) {
    case TapeTool::RollBack:
        // Lines of tape with an arrow back up to the top one.
        for (int y = 4; y <= 13; y += 3)
            painter.drawLine(QPointF(2, y), QPointF(8, y));
        Arrow(painter, QPointF(12.5, 14), QPointF(12.5, 2.5));
        break;
    case TapeTool::ChangeNumber:
        // The digit fills the left 11 pixels and the arrow points at it from the right;
        // ChangeOperator mirrors this.
        painter.drawText(QRectF(0, 0, 11, 16), Qt::AlignCenter, QStringLiteral("5"));
        Arrow(painter, QPointF(15, 12), QPointF(10, 12));
        break;
    case TapeTool::ChangeOperator:
        painter.drawText(QRectF(5, 0, 11, 16), Qt::AlignCenter, QStringLiteral("+"));
        Arrow(painter, QPointF(1, 12), QPointF(6, 12));
        break;
    case TapeTool::Undo: {
        QPainterPath path;
        path.moveTo(4, 6);
        path.lineTo(10, 6);
        path.cubicTo(15, 6, 15, 14, 10, 14);
        path.lineTo(6, 14);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
        Arrow(painter, QPointF(8, 6), QPointF(2.5, 6));
        break;
    }
    case TapeTool::NewTape:
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(3.5, 1.5, 9, 13));
        // Thinner than the 1.6 outline, so the three lines of writing stay apart.
        painter.setPen(QPen(ink, 1));
        for (int y = 5; y <= 11; y += 3)
            painter.drawLine(QPointF(6, y), QPointF(10, y));
        break;
    }
    return pixmap;
}

} // namespace

QIcon TapeToolIcon(TapeTool tool)
{
    QIcon icon;
    icon.addPixmap(Draw(tool, QColor(0, 0, 128)), QIcon::Normal);
    icon.addPixmap(Draw(tool, QColor(0, 0, 230)), QIcon::Active);
    icon.addPixmap(Draw(tool, QColor(150, 150, 150)), QIcon::Disabled);
    return icon;
}

} // namespace tapecalcicons

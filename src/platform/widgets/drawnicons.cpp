/*
 * Paints the grid and navigator icons with QPainter. Each public function passes its shapes as a
 * lambda to drawn, which runs it once per scale and collects the pixmaps in one QIcon. Coordinates
 * are logical, in a square of 12 units for title and row icons and 16 for navigator ones, with y
 * growing downwards.
 */
#include "platform/widgets/drawnicons.h"

#include "platform/dataset/clientdataset.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

namespace widgets {

namespace {

const QColor ink(0x20, 0x20, 0x20);

// Size 12 gives pixmaps of 12 and 24 pixels; draw runs for both, so it must give the same picture
// each time.
template <typename Draw>
QIcon drawn(int size, Draw draw)
{
    QIcon icon;
    for (const qreal scale : {1.0, 2.0}) {
        QPixmap pixmap(int(size * scale), int(size * scale));
        // With ratio 2 the 24-pixel pixmap still measures 12 units to the painter, so draw needs
        // no scaling of its own.
        pixmap.setDevicePixelRatio(scale);
        // A new pixmap's content is undefined until it is filled.
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        draw(p);
        // Painting must end before the pixmap is copied into the icon.
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

// Leaves the painter without a pen, so a caller that draws lines afterwards must set one.
void triangle(QPainter &p, const QPolygonF &points, const QColor &colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(points);
}

QIcon titleArrow(bool up, const QColor &colour)
{
    return drawn(12, [=](QPainter &p) {
        // The up arrow has its base at y 8.5 and its tip at 3; the down arrow runs from 3.5 to 9.
        const QPolygonF points = up ? QPolygonF{{2, 8.5}, {10, 8.5}, {6, 3}} : QPolygonF{{2, 3.5}, {10, 3.5}, {6, 9}};
        triangle(p, points, colour);
    });
}

} // namespace

QList<QIcon> defaultTitleImages()
{
    const QColor light(Qt::white);
    return {titleArrow(true, ink), titleArrow(true, light), titleArrow(false, ink), titleArrow(false, light)};
}

QIcon rowIndicatorIcon(int dataSetState)
{
    return drawn(12, [=](QPainter &p) {
        if (dataSetState == dataset::dsEdit) {
            p.setPen(QPen(ink, 1.4));
            p.drawLine(QPointF(6, 2), QPointF(6, 10));
            p.drawLine(QPointF(4, 2), QPointF(8, 2));
            p.drawLine(QPointF(4, 10), QPointF(8, 10));
        } else if (dataSetState == dataset::dsInsert) {
            p.setPen(QPen(ink, 1.6));
            p.drawLine(QPointF(6, 2), QPointF(6, 10));
            p.drawLine(QPointF(2.5, 4), QPointF(9.5, 8));
            p.drawLine(QPointF(2.5, 8), QPointF(9.5, 4));
        } else {
            // States other than edit and insert, dsInactive included, get the pointer.
            triangle(p, {{3.5, 2}, {3.5, 10}, {9, 6}}, ink);
        }
    });
}

QIcon navigatorIcon(int button)
{
    return drawn(16, [=](QPainter &p) {
        const QColor green(0x1d, 0x7a, 0x2e);
        const QColor red(0xb0, 0x20, 0x20);
        switch (button) {
        case 0:   // insert
            p.fillRect(QRectF(7, 3, 2, 10), ink);
            p.fillRect(QRectF(3, 7, 10, 2), ink);
            break;
        case 1:   // delete
            p.fillRect(QRectF(3, 7, 10, 2), ink);
            break;
        case 2:   // edit
            triangle(p, {{3, 11}, {13, 11}, {8, 4}}, ink);
            break;
        case 3: { // post
            p.setPen(QPen(green, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            QPainterPath tick;
            tick.moveTo(3, 8.5);
            tick.lineTo(6.5, 12);
            tick.lineTo(13, 4);
            p.drawPath(tick);
            break;
        }
        case 4:   // cancel
            p.setPen(QPen(red, 2.2, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(4, 4), QPointF(12, 12));
            p.drawLine(QPointF(12, 4), QPointF(4, 12));
            break;
        case 5:   // first
            p.fillRect(QRectF(3, 3, 2, 10), ink);
            triangle(p, {{12, 3}, {12, 13}, {6, 8}}, ink);
            break;
        case 6:   // prior
            triangle(p, {{11, 3}, {11, 13}, {5, 8}}, ink);
            break;
        case 7:   // next
            triangle(p, {{5, 3}, {5, 13}, {11, 8}}, ink);
            break;
        case 8:   // last
            triangle(p, {{4, 3}, {4, 13}, {10, 8}}, ink);
            p.fillRect(QRectF(11, 3, 2, 10), ink);
            break;
        default:
            // An unknown number leaves the icon fully transparent, not null.
            break;
        }
    });
}

} // namespace widgets

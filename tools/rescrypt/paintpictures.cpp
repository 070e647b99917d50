// verdanta_paint_pictures <folder>
//
// Draws the program's splash and About picture (AppBitmapImage.png, a green
// leaf on a pale ground) and the main window's background tile
// (AppBitmapTile.png, a faint seamless pattern) into <folder>. Shapes only, so
// no font or display is needed; the output is the same on every run.
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdio>
#include <tuple>

namespace {

// A leaf whose tip points along +x, from (0,0) to (length,0).
QPainterPath leafOutline(qreal length, qreal width)
{
    QPainterPath path;
    path.moveTo(0, 0);
    path.cubicTo(length * 0.25, -width * 0.9, length * 0.7, -width * 0.75, length, 0);
    path.cubicTo(length * 0.7, width * 0.75, length * 0.25, width * 0.9, 0, 0);
    return path;
}

void paintLeaf(QPainter &p, qreal length, qreal width)
{
    const QPainterPath outline = leafOutline(length, width);
    QLinearGradient fill(0, -width, length * 0.4, width);
    fill.setColorAt(0.0, QColor(0x7c, 0xc5, 0x5a));
    fill.setColorAt(0.55, QColor(0x3f, 0x9a, 0x3a));
    fill.setColorAt(1.0, QColor(0x23, 0x6b, 0x2b));
    p.setPen(QPen(QColor(0x1e, 0x5a, 0x24), 2.0));
    p.setBrush(fill);
    p.drawPath(outline);

    // Midrib and paired side veins, clipped to the blade.
    p.save();
    p.setClipPath(outline);
    p.setPen(QPen(QColor(0xd9, 0xf0, 0xc4, 200), 2.4, Qt::SolidLine, Qt::RoundCap));
    QPainterPath midrib;
    midrib.moveTo(0, 0);
    midrib.quadTo(length * 0.5, -width * 0.06, length * 0.97, 0);
    p.drawPath(midrib);
    p.setPen(QPen(QColor(0xd9, 0xf0, 0xc4, 150), 1.3, Qt::SolidLine, Qt::RoundCap));
    for (int i = 1; i <= 6; ++i) {
        const qreal x = length * (0.1 + 0.13 * i);
        const qreal reach = width * (0.75 - 0.08 * i);
        for (const int side : {-1, 1}) {
            QPainterPath vein;
            vein.moveTo(x - length * 0.1, side * width * 0.02);
            vein.quadTo(x - length * 0.02, side * reach * 0.5, x + length * 0.06, side * reach);
            p.drawPath(vein);
        }
    }
    p.restore();
}

QImage splashPicture()
{
    QImage image(340, 240, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient ground(170, 110, 220);
    ground.setColorAt(0.0, QColor(0xfb, 0xfd, 0xf4));
    ground.setColorAt(1.0, QColor(0xdf, 0xed, 0xd2));
    p.fillRect(image.rect(), ground);

    // Stem, then a small leaf behind the main one.
    p.setPen(QPen(QColor(0x4e, 0x7d, 0x2c), 5, Qt::SolidLine, Qt::RoundCap));
    QPainterPath stem;
    stem.moveTo(70, 215);
    stem.quadTo(92, 180, 112, 160);
    p.drawPath(stem);

    p.save();
    p.translate(104, 168);
    p.rotate(-100);
    paintLeaf(p, 80, 30);
    p.restore();

    p.save();
    p.translate(110, 162);
    p.rotate(-32);
    paintLeaf(p, 190, 70);
    p.restore();
    return image;
}

QImage backgroundTile()
{
    // Seamless: the sprig sits in the middle, clear of the edges.
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(QColor(0xf4, 0xf7, 0xef));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xe6, 0xee, 0xdc));
    for (const auto &[x, y, angle] : {std::tuple{20.0, 40.0, -40.0}, std::tuple{34.0, 30.0, 35.0}}) {
        p.save();
        p.translate(x, y);
        p.rotate(angle);
        p.drawPath(leafOutline(18, 7));
        p.restore();
    }
    return image;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: verdanta_paint_pictures <folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const bool ok = splashPicture().save(folder.filePath(QStringLiteral("AppBitmapImage.png")), "PNG")
        && backgroundTile().save(folder.filePath(QStringLiteral("AppBitmapTile.png")), "PNG");
    if (!ok) {
        std::fprintf(stderr, "verdanta_paint_pictures: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}

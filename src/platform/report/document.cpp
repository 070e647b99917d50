/*
 * Draws, exports, prints, stores and reloads laid-out pages, which are lists of drawing operations
 * measured in points. Images, PDF and printer all go through one painting routine with a scale of
 * dots per inch / 72, while HTML is written as placed markup from the same operations. Operations
 * name fonts and pictures by index into lists held by the document, so those lists must be filled
 * before drawing and must keep their order. Page numbers and counts enter the texts at output
 * time, when the number of pages is known. A failing file or printer output raises OutputError.
 */
#include "platform/report/document.h"

#include "platform/report/expression.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>

namespace report {

// Gives the index of an equal font, or appends the font and gives the new last index. With two
// fonts stored, a different third one gets 2, and asking for it again gives 2 without growing the
// list. Entries are appended and not moved, so indexes already stored in operations stay right.
int Document::fontIndex(const QFont &font)
{
    for (int i = 0; i < fonts.size(); ++i)
        if (fonts[i] == font)
            return i;
    fonts.append(font);
    return int(fonts.size()) - 1;
}

// Page indexes count from 0 and printed numbers from 1: index 0 of 5 pages gives 1 and 5. Without
// the pageTokens flag the text is returned as it is, since its braces are then ordinary characters
// that the expansion would collapse or read as tokens.
QString Document::textOf(const DrawOp &op, int pageIndex) const
{
    return op.pageTokens ? TextTemplate::expandPageTokens(op.text, pageIndex + 1, pageCount()) : op.text;
}

// The order is that of the page's operation list; nothing is sorted by position here. The index
// must be a valid one.
QStringList Document::pageTexts(int pageIndex) const
{
    QStringList texts;
    for (const DrawOp &op : pages.at(pageIndex).ops)
        if (op.kind == DrawOp::Text)
            texts << textOf(op, pageIndex);
    return texts;
}

// Built on first use and shared by all callers afterwards, so the pointer stays good while the
// program runs and must not be deleted. Font metrics depend on the image's resolution, not on its
// 4 by 4 pixels.
QPaintDevice *Document::measureDevice()
{
    static QImage device = [] {
        QImage img(4, 4, QImage::Format_ARGB32_Premultiplied);
        // Qt keeps an image's resolution in dots per metre: 720 / 0.0254 is 28346.46, stored as
        // 28346, which Qt reads back as 720 dots per inch.
        const int dpm = qRound(MeasureDpi / 0.0254);
        img.setDotsPerMeterX(dpm);
        img.setDotsPerMeterY(dpm);
        return img;
    }();
    return &device;
}

namespace {
// Position and size grow alike from the page's top left corner: at scale 2, (10, 20, 30, 40)
// becomes (20, 40, 60, 80).
QRectF scaled(const QRectF &r, double s)
{
    return QRectF(r.x() * s, r.y() * s, r.width() * s, r.height() * s);
}
} // namespace

// Paints in list order, so a later operation covers an earlier one. The painter's state is saved
// and restored around the page, which keeps pens, brushes and fonts set here from reaching the
// caller. Geometry is multiplied by hand and not by a painter transform, because a transform would
// enlarge the text a second time on top of the device's resolution.
void Document::paintPage(QPainter &painter, int pageIndex, double scale) const
{
    const Page &page = pages.at(pageIndex);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // No index is -1, so the first text sets its font; later texts set one just when it differs
    // from the text before.
    int currentFont = -1;
    for (const DrawOp &op : page.ops) {
        switch (op.kind) {
        case DrawOp::Text: {
            if (op.font != currentFont) {
                painter.setFont(fonts.at(op.font));
                currentFont = op.font;
            }
            painter.setPen(QColor::fromRgba(op.color));
            // TextDontClip lets a text larger than its rectangle run over the edge instead of
            // being cut, as overflow:visible does in the HTML output.
            painter.drawText(scaled(op.rect, scale), op.flags | Qt::TextDontClip, textOf(op, pageIndex));
            break;
        }
        case DrawOp::Line:
            // A width of 0 means no line. The test is needed because Qt draws a pen of width 0 one
            // pixel wide instead of leaving it out.
            if (op.penWidth > 0) {
                painter.setPen(QPen(QColor::fromRgba(op.color), op.penWidth * scale));
                painter.drawLine(QLineF(op.line().p1() * scale, op.line().p2() * scale));
            }
            break;
        case DrawOp::Box:
            // Border and filling are independent: a width of 0 leaves out the border and a fill
            // with alpha 0 leaves out the filling.
            painter.setPen(op.penWidth > 0 ? QPen(QColor::fromRgba(op.color), op.penWidth * scale) : QPen(Qt::NoPen));
            painter.setBrush(qAlpha(op.fill) ? QBrush(QColor::fromRgba(op.fill)) : QBrush(Qt::NoBrush));
            painter.drawRect(scaled(op.rect, scale));
            painter.setBrush(Qt::NoBrush);
            break;
        case DrawOp::Picture:
            // The picture is stretched to the rectangle, whatever its own proportions are.
            painter.drawImage(scaled(op.rect, scale), images.at(op.image));
            break;
        }
    }
    painter.restore();
}

// A page of 595 by 842 points at 144 dpi has scale 2 and gives 1190 by 1684 pixels. Each side is
// at least 1 pixel, because a painter cannot begin on an empty image.
QImage Document::pageImage(int pageIndex, double dpi) const
{
    const double s = dpi / 72.0;
    QImage img(qMax(1, qRound(pageSize.width() * s)), qMax(1, qRound(pageSize.height() * s)), QImage::Format_RGB32);
    // The image has to carry the resolution the scale was made from, because text is sized by the
    // device's dots per inch. Without it, boxes would follow dpi while the text kept the size of
    // the default resolution.
    const int dpm = qRound(dpi / 0.0254);
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    // A new QImage has undefined pixels, so the background is filled before anything is painted.
    img.fill(Qt::white);
    QPainter p(&img);
    paintPage(p, pageIndex, s);
    return img;
}

namespace {
// Opens the file for writing once first, so that a folder that does not
// exist or a file that may not be written is reported with the system's
// reason before anything is drawn.
void probeWritable(const QString &fileName, const QString &what)
{
    // WriteOnly creates a missing file and empties an existing one. The probe closes at the end of
    // this function, before the real writer opens the same name.
    QFile probe(fileName);
    if (fileName.isEmpty() || !probe.open(QIODevice::WriteOnly))
        throw OutputError(QStringLiteral("The %1 file \"%2\" cannot be written: %3")
                              .arg(what, fileName, fileName.isEmpty() ? QStringLiteral("no file name") : probe.errorString()));
}
} // namespace

void Document::writePdf(const QString &fileName) const
{
    probeWritable(fileName, QStringLiteral("PDF"));
    constexpr int Dpi = 1200;
    // Resolution, page size and margins are set before the painter begins, since begin() opens the
    // first page with them. Zero margins put the origin at the sheet's corner, where the page
    // coordinates start.
    QPdfWriter writer(fileName);
    writer.setResolution(Dpi);
    writer.setPageSize(QPageSize(pageSize, QPageSize::Point));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setTitle(title);
    QPainter painter;
    if (!painter.begin(&writer))
        throw OutputError(QStringLiteral("The PDF file \"%1\" cannot be written.").arg(fileName));
    for (int i = 0; i < pageCount(); ++i) {
        // begin() has already opened the first page; a newPage() for index 0 would leave a blank
        // sheet in front.
        if (i > 0)
            writer.newPage();
        paintPage(painter, i, Dpi / 72.0);
    }
    // The closing parts of the file are written when the painter ends, so a late failure can show
    // here after all pages were painted.
    if (!painter.end())
        throw OutputError(QStringLiteral("The PDF file \"%1\" could not be finished.").arg(fileName));
}

namespace {
// QString::number ignores the locale, so the style never gets a decimal comma: 12.346 becomes
// 12.35pt.
QString pt(double v)
{
    return QString::number(v, 'f', 2) + QStringLiteral("pt");
}
// Drops the alpha part: 0xff336699 becomes #336699. For a fill the caller therefore tests the
// alpha beforehand.
QString cssColor(const QColor &c)
{
    return c.name(QColor::HexRgb);
}
} // namespace

// Builds one self-contained text with style, pictures and shapes inline. Texts and pictures go
// straight into their page's div, while lines and boxes are gathered in a string of their own and
// written as a single svg at the end of that div.
QString Document::toHtml() const
{
    QString h;
    h += QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n")
             .arg(title.toHtmlEscaped());
    h += QStringLiteral("<style>\nbody{background:#808080;margin:0;padding:8pt}\n"
                        ".page{position:relative;overflow:hidden;background:#fff;margin:0 auto 12pt auto}\n"
                        ".page .t{position:absolute;white-space:pre;display:flex;overflow:visible}\n"
                        ".page img,.page svg{position:absolute}\n</style>\n</head>\n<body>\n");
    for (int i = 0; i < pageCount(); ++i) {
        // The first arg() fills %1, so the call after it fills the lowest markers left, %2 and %3.
        h += QStringLiteral("<div class=\"page\" id=\"page%1\" style=\"width:%2;height:%3\">\n")
                 .arg(i + 1)
                 .arg(pt(pageSize.width()), pt(pageSize.height()));
        QString shapes;
        for (const DrawOp &op : pages[i].ops) {
            switch (op.kind) {
            case DrawOp::Text: {
                const QFont &f = fonts.at(op.font);
                // The alignment flags are bits, tested one after the other: right, then centre,
                // and whatever is left starts at the left edge. The vertical flags below work the
                // same way with bottom, centre and top.
                const QString justify = (op.flags & Qt::AlignRight)     ? QStringLiteral("flex-end")
                                        : (op.flags & Qt::AlignHCenter) ? QStringLiteral("center")
                                                                        : QStringLiteral("flex-start");
                const QString align = (op.flags & Qt::AlignBottom)    ? QStringLiteral("flex-end")
                                      : (op.flags & Qt::AlignVCenter) ? QStringLiteral("center")
                                                                      : QStringLiteral("flex-start");
                // The first arg() call fills %1 to %8 and the second %9 to %13. The printed text
                // belongs to the last call, whose markers are replaced in one pass, so a text that
                // itself holds "%1" goes in unchanged.
                h += QStringLiteral("<div class=\"t\" style=\"left:%1;top:%2;width:%3;height:%4;"
                                    "justify-content:%5;align-items:%6;font-family:'%7';font-size:%8;"
                                    "font-weight:%9;font-style:%10;text-decoration:%11;color:%12\">%13</div>\n")
                         .arg(pt(op.rect.x()), pt(op.rect.y()), pt(op.rect.width()), pt(op.rect.height()), justify,
                              align, f.family().toHtmlEscaped(), pt(f.pointSizeF()))
                         .arg(f.bold() ? QStringLiteral("bold") : QStringLiteral("normal"),
                              f.italic() ? QStringLiteral("italic") : QStringLiteral("normal"),
                              f.underline() ? QStringLiteral("underline") : QStringLiteral("none"), cssColor(QColor::fromRgba(op.color)),
                              textOf(op, i).toHtmlEscaped());
                break;
            }
            case DrawOp::Line:
                // Coordinates are bare numbers in points, which the viewBox of the svg maps to the
                // page. Unlike painting, no test for a width of 0 is needed, since an SVG stroke
                // of width 0 draws nothing.
                shapes += QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\" stroke=\"%5\" stroke-width=\"%6\"/>\n")
                              .arg(op.line().x1())
                              .arg(op.line().y1())
                              .arg(op.line().x2())
                              .arg(op.line().y2())
                              .arg(cssColor(QColor::fromRgba(op.color)))
                              .arg(op.penWidth);
                break;
            case DrawOp::Box:
                // The fill must be given as none when it is transparent, because SVG fills a shape
                // black by default.
                shapes += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" fill=\"%5\" stroke=\"%6\" "
                                         "stroke-width=\"%7\"/>\n")
                              .arg(op.rect.x())
                              .arg(op.rect.y())
                              .arg(op.rect.width())
                              .arg(op.rect.height())
                              .arg(qAlpha(op.fill) ? cssColor(QColor::fromRgba(op.fill)) : QStringLiteral("none"),
                                   op.penWidth > 0 ? cssColor(QColor::fromRgba(op.color)) : QStringLiteral("none"))
                              .arg(op.penWidth);
                break;
            case DrawOp::Picture: {
                // The picture is encoded to PNG in memory and embedded as base64, so the HTML
                // needs no file beside it. This happens per operation: a logo drawn on ten pages
                // is embedded ten times.
                QByteArray png;
                QBuffer buffer(&png);
                buffer.open(QIODevice::WriteOnly);
                images.at(op.image).save(&buffer, "PNG");
                h += QStringLiteral("<img style=\"left:%1;top:%2;width:%3;height:%4\" alt=\"\" src=\"data:image/png;base64,%5\">\n")
                         .arg(pt(op.rect.x()), pt(op.rect.y()), pt(op.rect.width()), pt(op.rect.height()),
                              QString::fromLatin1(png.toBase64()));
                break;
            }
            }
        }
        // The size is in points and the viewBox repeats the same numbers, so one unit inside is
        // one point: x1="72" lies one inch from the left edge. A page without lines or boxes gets
        // no svg.
        if (!shapes.isEmpty())
            h += QStringLiteral("<svg style=\"left:0;top:0\" width=\"%1\" height=\"%2\" viewBox=\"0 0 %3 %4\">\n%5</svg>\n")
                     .arg(pt(pageSize.width()), pt(pageSize.height()))
                     .arg(pageSize.width())
                     .arg(pageSize.height())
                     .arg(shapes);
        h += QStringLiteral("</div>\n");
    }
    h += QStringLiteral("</body>\n</html>\n");
    return h;
}

void Document::writeHtml(const QString &fileName) const
{
    probeWritable(fileName, QStringLiteral("HTML"));
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw OutputError(QStringLiteral("The HTML file \"%1\" cannot be written: %2").arg(fileName, file.errorString()));
    // The bytes go to a temporary file that commit() puts in place of the target. QSaveFile
    // remembers a failed write and commit() then returns false, so the test below covers this line
    // too.
    file.write(toHtml().toUtf8());
    if (!file.commit())
        throw OutputError(QStringLiteral("The HTML file \"%1\" cannot be written: %2").arg(fileName, file.errorString()));
}

// The two tests for a native printer come before the job starts, so that a missing or unknown
// printer is named as the reason. Printing to a PDF file skips them. A document without pages
// still begins and ends a job.
void Document::print(QPrinter &printer, const std::function<void(int)> &progress) const
{
    // A printer printing to a file is named by the file.
    const QString name = printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : printer.printerName();
    if (printer.outputFormat() == QPrinter::NativeFormat && QPrinterInfo::availablePrinters().isEmpty())
        throw OutputError(QStringLiteral("No printer is installed, so the report cannot be printed."));
    if (printer.outputFormat() == QPrinter::NativeFormat && !printer.isValid())
        throw OutputError(QStringLiteral("The printer \"%1\" is not available.").arg(name));
    // Full page with zero margins moves the origin from the printable area to the paper's corner,
    // which the page coordinates count from. This has to be in force before begin().
    printer.setFullPage(true);
    printer.setPageSize(QPageSize(pageSize, QPageSize::Point));
    printer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    if (!painter.begin(&printer))
        throw OutputError(QStringLiteral("The printer \"%1\" refused the job.").arg(name));
    // At 600 dots per inch this is 8.33 pixels per point; the printer sizes fonts by the same
    // resolution, so text and boxes agree.
    const double scale = printer.resolution() / 72.0;
    for (int i = 0; i < pageCount(); ++i) {
        // Calling an empty std::function would throw, hence the test.
        if (progress)
            progress(i + 1);
        // The first page is open since begin(). When a later one cannot be started, the painter is
        // ended before the error leaves, and the message names the page that was about to begin.
        if (i > 0 && !printer.newPage()) {
            painter.end();
            throw OutputError(QStringLiteral("The printer \"%1\" stopped at page %2.").arg(name).arg(i + 1));
        }
        paintPage(painter, i, scale);
    }
    if (!painter.end())
        throw OutputError(QStringLiteral("The printer \"%1\" could not finish the job.").arg(name));
}

namespace {
// sizeof counts the closing zero byte too, so that byte is written and compared along with the
// letters.
constexpr char SnapshotMagic[] = "VERDANTA-REPORT-SNAPSHOT";
constexpr qint32 SnapshotVersion = 1;   // pictures kept once, ops refer to them
} // namespace

// The order of the writes is the file format: magic, version, title, page size, then fonts,
// pictures and pages, each list behind its count. readSnapshot reads the same types in the same
// order, so both must change together, with a new version number. Fonts and pictures stand before
// the pages so that reading can check an operation's indexes at once.
void Document::writeSnapshot(const QString &fileName) const
{
    probeWritable(fileName, QStringLiteral("snapshot"));
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw OutputError(QStringLiteral("The snapshot file \"%1\" cannot be written: %2").arg(fileName, file.errorString()));
    QDataStream out(&file);
    // Fixes how Qt encodes its own types; reader and writer must set the same value, whatever Qt
    // they run with.
    out.setVersion(QDataStream::Qt_6_4);
    out.writeRawData(SnapshotMagic, int(sizeof SnapshotMagic));
    // Counts are cast to a fixed width, because the type of size() differs between platforms.
    out << SnapshotVersion << title << pageSize << qint32(fonts.size());
    // These five properties are all that is kept of a font.
    for (const QFont &f : fonts)
        out << f.family() << f.pointSizeF() << f.bold() << f.italic() << f.underline();
    out << qint32(images.size());
    for (const QImage &image : images)
        out << image;
    out << qint32(pages.size());
    for (const Page &p : pages) {
        out << qint32(p.ops.size());
        for (const DrawOp &op : p.ops) {
            // Texts are stored with their page tokens unexpanded and with the flag, so a reloaded
            // document still fills in the numbers when it is drawn.
            out << quint8(op.kind) << op.rect << op.text << op.pageTokens << qint32(op.flags) << qint32(op.font)
                << quint32(op.color) << quint32(op.fill) << op.penWidth << qint32(op.image);
        }
    }
    if (!file.commit())
        throw OutputError(QStringLiteral("The snapshot file \"%1\" cannot be written: %2").arg(fileName, file.errorString()));
}

// Returns a document after the last page was read and throws OutputError otherwise, so no caller
// gets half a report. The stream keeps its first error, which lets one status test cover all reads
// before it.
Document Document::readSnapshot(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw OutputError(QStringLiteral("The snapshot file \"%1\" cannot be read: %2").arg(fileName, file.errorString()));
    QDataStream in(&file);
    in.setVersion(QDataStream::Qt_6_4);
    char magic[sizeof SnapshotMagic] = {};
    const auto damaged = [&fileName](const QString &why) {
        return OutputError(QStringLiteral("The snapshot file \"%1\" is damaged: %2").arg(fileName, why));
    };
    if (in.readRawData(magic, int(sizeof magic)) != int(sizeof magic) || memcmp(magic, SnapshotMagic, sizeof magic) != 0)
        throw damaged(QStringLiteral("it is not a report snapshot"));
    qint32 version = 0, fontCount = 0, pageCount = 0;
    Document d;
    in >> version;
    // A file that ends here leaves the version at 0, which is refused as well without a status
    // test.
    if (version != SnapshotVersion)
        throw damaged(QStringLiteral("version %1 is not known").arg(version));
    in >> d.title >> d.pageSize >> fontCount;
    // The limit keeps a damaged count from driving the loop below; 10000 fonts pass and 10001 do
    // not.
    if (in.status() != QDataStream::Ok || fontCount < 0 || fontCount > 10000)
        throw damaged(QStringLiteral("the font list cannot be read"));
    for (int i = 0; i < fontCount; ++i) {
        QString family;
        double size = 0;
        bool bold = false, italic = false, underline = false;
        in >> family >> size >> bold >> italic >> underline;
        QFont f(family);
        // A font sized in pixels reports -1 as its point size, and QFont refuses sizes of 0 or
        // less, so such a font keeps the default size.
        if (size > 0)
            f.setPointSizeF(size);
        f.setBold(bold);
        f.setItalic(italic);
        f.setUnderline(underline);
        // Not part of the file, so it is set anew: without hinting, glyph widths are not fitted to
        // a device's pixel grid.
        f.setHintingPreference(QFont::PreferNoHinting);
        d.fonts.append(f);
    }
    qint32 imageCount = 0;
    in >> imageCount;
    if (in.status() != QDataStream::Ok || imageCount < 0 || imageCount > 100000)
        throw damaged(QStringLiteral("the picture list cannot be read"));
    for (int i = 0; i < imageCount; ++i) {
        QImage image;
        in >> image;
        d.images.append(image);
    }
    in >> pageCount;
    // Also catches a picture that failed to read in the loop above, as the stream's error is still
    // set.
    if (in.status() != QDataStream::Ok || pageCount < 0 || pageCount > 1000000)
        throw damaged(QStringLiteral("the page list cannot be read"));
    for (int p = 0; p < pageCount; ++p) {
        qint32 opCount = 0;
        in >> opCount;
        if (in.status() != QDataStream::Ok || opCount < 0)
            throw damaged(QStringLiteral("page %1 cannot be read").arg(p + 1));
        Page page;
        for (int i = 0; i < opCount; ++i) {
            DrawOp op;
            // These locals have the widths used in writing; the values are converted to the
            // operation's own types afterwards.
            quint8 kind = 0;
            qint32 flags = 0, font = 0, image = -1;
            quint32 color = 0, fill = 0;
            in >> kind >> op.rect >> op.text >> op.pageTokens >> flags >> font >> color >> fill >> op.penWidth >> image;
            op.color = color;
            op.fill = fill;
            // Painting and HTML use these indexes unchecked, so a text must name a loaded font and
            // a picture a loaded image. Other kinds may keep -1 as image. The kind is tested as a
            // number before the cast, Picture being the highest.
            if (in.status() != QDataStream::Ok || kind > DrawOp::Picture || font < 0
                || (kind == DrawOp::Text && font >= d.fonts.size())
                || (kind == DrawOp::Picture && (image < 0 || image >= d.images.size())))
                throw damaged(QStringLiteral("page %1 cannot be read").arg(p + 1));
            op.kind = DrawOp::Kind(kind);
            op.flags = flags;
            op.font = font;
            op.image = image;
            page.ops.append(op);
        }
        d.pages.append(page);
    }
    return d;
}

} // namespace report

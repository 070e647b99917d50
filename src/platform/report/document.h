#pragma once

#include "platform/core/exception.h"

#include <QColor>
#include <QRgb>
#include <QFont>
#include <QImage>
#include <QLineF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVector>
#include <functional>

class QPainter;
class QPrinter;
class QIODevice;

// A laid-out report: pages of drawing operations in points (1/72 inch),
// ready for the preview, a printer, a PDF or an HTML file, or a snapshot.
namespace report {

// Output that could not be made: the message names the destination and why.
class OutputError : public core::Exception {
public:
    using core::Exception::Exception;
    QString className() const override { return QStringLiteral("OutputError"); }
};

// Kept small: a report of many rows holds one per text it prints.
struct DrawOp {
    enum Kind : quint8 { Text, Line, Box, Picture };
    Kind kind = Text;
    bool pageTokens = false;     // Text: holds {PageNumber} or {PageCount}
    int flags = 0;               // Qt alignment flags
    int font = 0;                // index into Document::fonts
    int image = -1;              // Picture: index into Document::images
    QRgb color = 0xff000000;     // text and pen
    QRgb fill = 0;               // Box: fully transparent = not filled
    float penWidth = 0;
    QRectF rect;                 // Line: from the top left to the bottom right corner as given
    QString text;

    QLineF line() const { return QLineF(rect.topLeft(), rect.bottomRight()); }
};

struct Page {
    QVector<DrawOp> ops;
};

class Document {
public:
    QString title;
    QSizeF pageSize;         // points
    QVector<Page> pages;
    QVector<QFont> fonts;    // the fonts the operations use, each once
    QVector<QImage> images;  // the pictures the operations draw, each once

    int fontIndex(const QFont &font);
    int pageCount() const { return int(pages.size()); }
    // An operation's text with the page number (1-based) and count filled in.
    QString textOf(const DrawOp &op, int pageIndex) const;
    // All texts of a page, top to bottom, as a plain list (for tests and search).
    QStringList pageTexts(int pageIndex) const;

    // Draws one page; `scale` is device pixels per point. Fonts are sized for
    // the painter's device resolution, so a device at 72 dots per inch times
    // scale must be what the painter paints on.
    void paintPage(QPainter &painter, int pageIndex, double scale) const;
    // One page as an image at `dpi`, white background.
    QImage pageImage(int pageIndex, double dpi) const;

    // Raise OutputError naming the file or printer when the output fails.
    void writePdf(const QString &fileName) const;
    void writeHtml(const QString &fileName) const;
    QString toHtml() const;
    // `progress`, when given, is called before each page with its number.
    void print(QPrinter &printer, const std::function<void(int)> &progress = {}) const;

    // The snapshot file: the laid-out pages as they are, to be shown again
    // later without the data.
    void writeSnapshot(const QString &fileName) const;
    static Document readSnapshot(const QString &fileName);

    // The measuring device: 720 dots per inch, so that laying out and
    // painting agree whatever screen or printer the report goes to.
    static QPaintDevice *measureDevice();
    static constexpr double MeasureDpi = 720.0;
};

} // namespace report

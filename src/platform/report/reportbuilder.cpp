/*
 * Turns a report layout and its data views into a document of pages holding drawing operations.
 * The build opens the first page, prints the title, the data blocks and the summary, and closes
 * the last page. Each band is measured into atoms with its texts already expanded, then put on the
 * current page, moved to a new one or split. Blocks being printed sit on a stack, outermost first,
 * which name look-up searches from the inside out. The current position and the body's limits are
 * shared by all steps and are set whenever a page starts.
 */
#include "platform/report/reportbuilder.h"

#include "platform/core/currency.h"
#include "platform/report/dataview.h"
#include "platform/report/expression.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QImageReader>
#include <QTextLayout>
#include <algorithm>

namespace report {

namespace {

// The running value of one computed field. Avg needs the sum and count beside the value; Count
// uses the counter, and the other functions work on the value alone.
struct CalcState {
    const Calc *calc = nullptr;
    QVariant value;
    QVariant sum;
    qint64 count = 0;

    void reset()
    {
        count = 0;
        sum = qint64(0);
        // Sum and Count start at zero, so a footer without rows prints 0; the other functions have
        // no value until a row supplies one.
        value = calc->func == CalcFunc::Sum || calc->func == CalcFunc::Count ? QVariant(qint64(0)) : QVariant();
    }
};

// One piece of a band once its contents are known: where it lies in the
// band and what it draws.
struct Atom {
    // Measured from the band's top, like the operation's rectangle, until put() moves the
    // rectangle to its place on the page.
    double top = 0;
    double height = 0;
    DrawOp op;
};

// A block being printed: its view and, while a group or block footer prints
// after the view has moved on, the values of the row the footer belongs to.
struct ActiveBlock {
    const DataBlock *block = nullptr;
    DataView *view = nullptr;
    QStringList columns;
    // Values in the order of the column names above, filled by keepRow() and read only while the
    // block is frozen.
    QVector<QVariant> lastRow;
    bool frozen = false;
    bool inRows = false;         // between the block's first row and its footer
};

} // namespace

// Holds the whole state of a build and answers the names that expressions and text templates refer
// to. The layout is kept by reference and its items' addresses serve as cache keys, so the layout
// must outlive this object and stay unchanged.
class ReportBuilder::Impl : public ReferenceResolver {
public:
    const ReportLayout &layout;
    QMap<QString, QString> parameters;
    ViewFinder findView;
    Document doc;
    QHash<const Item *, TextTemplate> templates;
    QHash<const Item *, int> fonts;
    QHash<QString, Expression> expressions;
    // One table for all blocks and groups, so fields of the same name share an entry. Entries stay
    // when their block ends, which lets the summary print a block's totals.
    QHash<QString, CalcState> calcs;       // by name in lower case
    QHash<QString, int> images;            // picture file -> index into doc.images
    // A stack: the last entry is the innermost block, and its view is the master of a block nested
    // in it.
    QVector<ActiveBlock> blocks;
    // Where the next band's top goes, in points from the top of the page.
    double y = 0;
    // The first position below the page header and the repeated block headers. A band starting
    // here gains nothing from a new page.
    double bodyTop = 0;
    double bodyBottom = 0;
    bool pageOpen = false;
    // Set by a band that wants a new page after it. The break waits until another band is placed,
    // so such a band at the end of the report leaves no blank page.
    bool breakPending = false;

    Impl(const ReportLayout &l, QMap<QString, QString> p, ViewFinder f)
        : layout(l), findView(f ? std::move(f) : ViewFinder(&ViewRegistry::find))
    {
        // Names are stored in lower case for look-up without regard to case. Of two names
        // differing only in case, the later one in the map's order wins.
        for (auto it = p.begin(); it != p.end(); ++it)
            parameters.insert(it.key().toLower(), it.value());
    }

    [[noreturn]] void fail(const QString &problem) const
    {
        throw core::Exception(QStringLiteral("The report \"%1\" of \"%2\" cannot be made: %3")
                                  .arg(layout.name, layout.sourceFile, problem));
    }

    // ---- references
    QVariant blockValue(const ActiveBlock &b, const QString &column) const
    {
        // The view already stands on a later row or at its end, so the value comes from the copy
        // of the last printed row.
        if (b.frozen) {
            int i = -1;
            for (int c = 0; c < b.columns.size() && i < 0; ++c)
                if (b.columns[c].compare(column, Qt::CaseInsensitive) == 0)
                    i = c;
            if (i < 0)
                fail(QStringLiteral("the data view \"%1\" has no column \"%2\"").arg(b.view->name(), column));
            return b.lastRow.value(i);
        }
        if (b.view->eof())
            return QVariant();
        return b.view->value(column);
    }

    // Resolves a name, with a prefix before the dot or without one. A prefix means a parameter, a
    // computed field, a block being printed or some other data view, tried in that order. A bare
    // name is a page token, then a column of the innermost block that has it, then a computed
    // field, so a column hides a computed field of the same name.
    QVariant reference(const QString &name) const override
    {
        const int dot = int(name.indexOf(QLatin1Char('.')));
        if (dot > 0) {
            const QString scope = name.left(dot);
            const QString rest = name.mid(dot + 1);
            // An unknown parameter gives an empty text, whereas an unknown column or computed
            // field stops the report.
            if (scope.compare(QLatin1String("Param"), Qt::CaseInsensitive) == 0)
                return parameters.value(rest.toLower());
            if (scope.compare(QLatin1String("Calc"), Qt::CaseInsensitive) == 0) {
                auto it = calcs.constFind(rest.toLower());
                if (it == calcs.cend())
                    return reportCalc(rest);
                return it->value;
            }
            for (auto it = blocks.crbegin(); it != blocks.crend(); ++it)
                if (it->view->name().compare(scope, Qt::CaseInsensitive) == 0)
                    return blockValue(*it, rest);
            DataView *view = findView(scope);
            if (!view)
                fail(QStringLiteral("there is no data view \"%1\"").arg(scope));
            if (!view->hasColumn(rest))
                fail(QStringLiteral("the data view \"%1\" has no column \"%2\"").arg(scope, rest));
            // A view the layout reads outside a data block: its first row.
            view->first();
            return view->eof() ? QVariant() : view->value(rest);
        }
        if (name.compare(QLatin1String("PageNumber"), Qt::CaseInsensitive) == 0)
            return doc.pageCount();
        if (name.compare(QLatin1String("PageCount"), Qt::CaseInsensitive) == 0)
            return QVariant();
        for (auto it = blocks.crbegin(); it != blocks.crend(); ++it)
            if (it->view->hasColumn(name))
                return blockValue(*it, name);
        auto c = calcs.constFind(name.toLower());
        if (c != calcs.cend())
            return c->value;
        fail(QStringLiteral("the name \"%1\" is neither a column of the data being printed nor a computed field").arg(name));
    }

    // Report-wide fields keep no running state: the expression is evaluated again at each
    // reference and its function is not looked at.
    QVariant reportCalc(const QString &name) const
    {
        for (const Calc &c : layout.calcs)
            if (c.name.compare(name, Qt::CaseInsensitive) == 0)
                return expression(c.expression).evaluate(*this);
        fail(QStringLiteral("there is no computed field \"%1\"").arg(name));
    }

    // Parses each distinct expression text once and keeps the result. The cast lets const look-ups
    // fill this cache.
    const Expression &expression(const QString &text) const
    {
        auto *self = const_cast<Impl *>(this);
        auto it = self->expressions.find(text);
        if (it == self->expressions.end())
            it = self->expressions.insert(text, Expression::parse(text));
        return *it;
    }

    // ---- computed fields
    void resetCalcs(const QVector<Calc> &list)
    {
        for (const Calc &c : list) {
            CalcState &s = calcs[c.name.toLower()];
            s.calc = &c;
            s.reset();
        }
    }
    // Adds the view's current row to the fields, in list order: an expression that refers to a
    // field further down the list still sees that field's value from before this row. Rows with a
    // null value are skipped by Sum, Min, Max and Avg.
    void updateCalcs(const QVector<Calc> &list)
    {
        for (const Calc &c : list) {
            const QVariant v = expression(c.expression).evaluate(*this);
            CalcState &s = calcs[c.name.toLower()];
            s.calc = &c;
            switch (c.func) {
            case CalcFunc::Value:
                s.value = v;
                break;
            case CalcFunc::Sum:
                if (v.isValid() && !v.isNull())
                    s.value = addValues(s.value, v);
                break;
            case CalcFunc::Count:
                // Counts rows whatever the expression yields, nulls included.
                s.value = ++s.count;
                break;
            case CalcFunc::Min:
            case CalcFunc::Max:
                if (v.isValid() && !v.isNull()) {
                    // The first value is taken as it is, since there is nothing yet to compare it
                    // with.
                    const bool first = !s.value.isValid() || s.value.isNull();
                    const int cmp = first ? 0 : compareValues(v, s.value);
                    if (first || (c.func == CalcFunc::Min ? cmp < 0 : cmp > 0))
                        s.value = v;
                }
                break;
            case CalcFunc::Avg:
                if (v.isValid() && !v.isNull()) {
                    s.sum = addValues(s.sum, v);
                    ++s.count;
                    // The average is brought up to date on each row: after 10 and 20 the sum is
                    // 30, the count 2 and the value 15. A currency sum then replaces this with a
                    // currency result, so that the type is kept.
                    s.value = isNumber(s.sum) ? QVariant(double(s.sum.toDouble() / double(s.count))) : QVariant();
                    if (s.sum.metaType() == QMetaType::fromType<core::Currency>())
                        s.value = QVariant::fromValue(core::Currency::fromDouble(
                            s.sum.value<core::Currency>().toLongDouble() / (long double)s.count));
                }
                break;
            }
        }
    }

    // ---- pages
    double pageHeaderHeight() const { return layout.pageHeader ? layout.pageHeader->height : 0; }
    double pageFooterHeight() const { return layout.pageFooter ? layout.pageFooter->height : 0; }

    // Appends a page, draws the page header and works out the body's limits. It uses put() and not
    // place(), which could itself ask for a new page.
    void startPage()
    {
        doc.pages.append(Page());
        // The previous page's number of operations is a good guess for this one; the first page
        // starts with room for 64.
        doc.pages.last().ops.reserve(doc.pages.size() > 1 ? doc.pages[doc.pages.size() - 2].ops.size() : 64);
        pageOpen = true;
        y = layout.margins.top();
        if (layout.pageHeader) {
            QVector<Atom> atoms = measure(*layout.pageHeader, nullptr);
            for (Atom &a : atoms)
                put(std::move(a), y);
            y += layout.pageHeader->height;
        }
        bodyTop = y;
        bodyBottom = layout.pageSize.height() - layout.margins.bottom() - pageFooterHeight();
        // Headers of the blocks whose rows go on over this page.
        for (const ActiveBlock &b : blocks) {
            const Band *header = b.block->header.get();
            // The stack runs from the outside in, so an outer block's header comes above that of a
            // block nested in it.
            if (b.inRows && header && header->repeat) {
                double height = 0;
                QVector<Atom> atoms = measure(*header, &height);
                for (Atom &a : atoms)
                    put(std::move(a), y);
                y += height;
            }
        }
        bodyTop = y;
    }

    // The footer is measured only now, so its references show the values at the end of the page. A
    // second call does nothing.
    void finishPage()
    {
        if (!pageOpen)
            return;
        if (layout.pageFooter) {
            QVector<Atom> atoms = measure(*layout.pageFooter, nullptr);
            for (Atom &a : atoms)
                put(std::move(a), bodyBottom);
        }
        pageOpen = false;
    }

    void newPage()
    {
        // The old page must be finished first, because put() always draws on the last page of the
        // document.
        finishPage();
        startPage();
    }

    // Turns band coordinates into page coordinates: the left margin is added across and the given
    // position down.
    void put(Atom a, double bandTopOnPage)
    {
        const QPointF shift(layout.margins.left(), bandTopOnPage);
        a.op.rect.translate(shift);
        doc.pages.last().ops.append(std::move(a.op));
    }

    int fontOf(const Item &item)
    {
        auto it = fonts.find(&item);
        if (it == fonts.end())
            it = fonts.insert(&item, doc.fontIndex(item.font));
        return *it;
    }

    QString textOf(const Item &item)
    {
        auto it = templates.find(&item);
        if (it == templates.end())
            it = templates.insert(&item, TextTemplate::parse(item.text));
        return it->expand(*this, item.pageTokens);
    }

    // The picture's index in the document; -1 when the item names none.
    int imageOf(const Item &item)
    {
        QString path = TextTemplate::parse(item.file).expand(*this).trimmed();
        if (path.isEmpty())
            return -1;
        if (QFileInfo(path).isRelative())
            path = QDir(layout.folder).filePath(path);
        // Cached by full path, so rows that name the same file share one image in the document.
        auto it = images.find(path);
        if (it == images.end()) {
            QImageReader reader(path);
            QImage img = reader.read();
            if (img.isNull())
                fail(QStringLiteral("the picture \"%1\" cannot be read: %2").arg(path, reader.errorString()));
            doc.images.append(img);
            it = images.insert(path, int(doc.images.size()) - 1);
        }
        return *it;
    }

    // The band's contents and its height (which grows with its memos).
    QVector<Atom> measure(const Band &band, double *height)
    {
        QVector<Atom> atoms;
        atoms.reserve(band.items.size());
        double extra = 0;
        for (const Item &item : band.items) {
            if (!item.when.trimmed().isEmpty() && !truthOf(expression(item.when).evaluate(*this)))
                continue;
            Atom a;
            a.top = item.rect.top();
            a.height = item.rect.height();
            a.op.color = item.color.rgba();
            switch (item.kind) {
            case ItemKind::Text:
                a.op.kind = DrawOp::Text;
                a.op.rect = item.rect;
                a.op.text = textOf(item);
                a.op.pageTokens = item.pageTokens;
                a.op.flags = int(item.align);
                // Chosen from the expanded text, so the same item may get different font sizes on
                // different rows.
                a.op.font = fittingFont(item, a.op.text);
                atoms.append(std::move(a));
                break;
            case ItemKind::Memo: {
                // A memo that does not grow shrinks its text until every
                // line fits; one that cannot fit even so grows after all:
                // no value is ever cut off.
                const QString text = textOf(item);
                QFont font = item.font;
                QVector<Atom> lines;
                double used = memoLines(item, font, text, lines);
                // Each try takes a tenth off the size: 10 points become 9, then 8.1, then 7.29,
                // down to the minimum. The text is broken into lines again each time, as smaller
                // letters change the breaks.
                while (!item.grow && used > item.rect.height() + 0.01 && font.pointSizeF() > MinimumShrunkSize) {
                    font.setPointSizeF(std::max(MinimumShrunkSize, font.pointSizeF() * 0.9));
                    lines.clear();
                    used = memoLines(item, font, text, lines);
                }
                atoms += lines;
                if (item.grow || used > item.rect.height() + 0.01)
                    extra = std::max(extra, used - item.rect.height());
                break;
            }
            case ItemKind::Line:
                a.op.kind = DrawOp::Line;
                // The rectangle carries the line's two end points. Its width or height is negative
                // for a line drawn leftwards or upwards, so it must not be normalized.
                a.op.rect = QRectF(item.line.p1(), item.line.p2());
                a.op.penWidth = float(item.penWidth);
                atoms.append(std::move(a));
                break;
            case ItemKind::Box:
                a.op.kind = DrawOp::Box;
                a.op.rect = item.rect;
                a.op.penWidth = float(item.penWidth);
                a.op.fill = item.fill.isValid() ? item.fill.rgba() : 0;
                atoms.append(std::move(a));
                break;
            case ItemKind::Picture: {
                a.op.kind = DrawOp::Picture;
                a.op.image = imageOf(item);
                if (a.op.image < 0)
                    break;
                // As large as the item allows without distorting it, from
                // its top left corner.
                a.op.rect = QRectF(item.rect.topLeft(),
                                   QSizeF(doc.images.at(a.op.image).size()).scaled(item.rect.size(), Qt::KeepAspectRatio));
                atoms.append(std::move(a));
                break;
            }
            }
        }
        if (height)
            *height = band.height + extra;
        return atoms;
    }

    // Smallest size text is shrunk to in order to fit its box.
    static constexpr double MinimumShrunkSize = 4.0;

    // The item's font, made smaller when the text is wider than the item, so
    // that the whole text shows inside it. Texts with page tokens are left:
    // their width is known only once the pages are counted.
    int fittingFont(const Item &item, const QString &text)
    {
        constexpr double toMeasure = Document::MeasureDpi / 72.0;
        if (item.pageTokens || text.isEmpty() || item.rect.width() <= 0)
            return fontOf(item);
        const double width = QFontMetricsF(item.font, Document::measureDevice()).horizontalAdvance(text) / toMeasure;
        if (width <= item.rect.width())
            return fontOf(item);
        QFont font = item.font;
        // Scales the size by the ratio of the widths, with 2 percent to spare: a 12 point text 120
        // wide in an item 100 wide becomes 9.8 points.
        font.setPointSizeF(font.pointSizeF() * item.rect.width() / width * 0.98);
        // Sizes are not exactly proportional: step down until it fits.
        while (QFontMetricsF(font, Document::measureDevice()).horizontalAdvance(text) / toMeasure > item.rect.width()
               && font.pointSizeF() > 0.5)
            font.setPointSizeF(font.pointSizeF() * 0.95);
        return doc.fontIndex(font);
    }

    // Breaks the memo's text into lines at its width in the given font, one
    // atom per line; returns the height the lines take.
    double memoLines(const Item &item, const QFont &font, const QString &text, QVector<Atom> &atoms)
    {
        constexpr double toMeasure = Document::MeasureDpi / 72.0;
        const int fontIndex = font == item.font ? fontOf(item) : doc.fontIndex(font);
        QString body = text;
        // All line ends become single line feeds, and one at the very end adds no line: "a", an
        // empty line and "b" with a final line feed make three lines.
        body.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        if (body.endsWith(QLatin1Char('\n')))
            body.chop(1);
        const QFontMetricsF metrics(font, Document::measureDevice());
        const double lineHeight = metrics.lineSpacing() / toMeasure;
        double used = 0;
        if (body.isEmpty())
            return 0;
        for (const QString &paragraph : body.split(QLatin1Char('\n'))) {
            QStringList lines;
            if (paragraph.isEmpty()) {
                // An empty paragraph still takes up one line's height.
                lines << QString();
            } else {
                QTextLayout tl(paragraph, font, Document::measureDevice());
                QTextOption option;
                option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
                tl.setTextOption(option);
                tl.beginLayout();
                for (;;) {
                    QTextLine line = tl.createLine();
                    if (!line.isValid())
                        break;
                    // The layout works in the measuring device's units, so the width is converted
                    // from points; heights are converted back.
                    line.setLineWidth(item.rect.width() * toMeasure);
                    lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
                }
                tl.endLayout();
            }
            for (const QString &line : lines) {
                Atom a;
                a.top = item.rect.top() + used;
                a.height = lineHeight;
                a.op.kind = DrawOp::Text;
                a.op.rect = QRectF(item.rect.left(), a.top, item.rect.width(), lineHeight);
                a.op.text = item.pageTokens ? QString(line) : line;
                a.op.pageTokens = item.pageTokens;
                // Each line has a rectangle of its own, so only the horizontal alignment is kept
                // and the text starts at its top.
                a.op.flags = int((item.align & Qt::AlignHorizontal_Mask) | Qt::AlignTop);
                a.op.font = fontIndex;
                a.op.color = item.color.rgba();
                atoms.append(std::move(a));
                used += lineHeight;
            }
        }
        return used;
    }

    // Places a band at the current position: whole on this page when it fits,
    // whole on the next page when it fits there, split over pages only when it
    // is taller than a page can hold.
    void place(const Band &band)
    {
        if (!pageOpen)
            startPage();
        if (breakPending) {
            breakPending = false;
            newPage();
        }
        double height = 0;
        QVector<Atom> atoms = measure(band, &height);
        const double bodyHeight = bodyBottom - bodyTop;
        // Moves on only if the band does not fit here, something already stands in the body and an
        // empty body could hold it. With a body from 50 to 700, a band 150 high at 600 would end
        // at 750 and goes to the next page. The small tolerance absorbs rounding errors.
        if (y + height > bodyBottom + 0.001 && y > bodyTop + 0.001 && height <= bodyHeight + 0.001) {
            newPage();
            atoms = measure(band, &height);   // page number references see the new page
        }
        if (y + height <= bodyBottom + 0.001) {
            for (Atom &a : atoms)
                put(std::move(a), y);
            y += height;
        } else {
            split(atoms, height);
        }
        if (band.newPageAfter)
            breakPending = true;
    }

    // Spreads a band's atoms over as many pages as needed without measuring them again. Each pass
    // places whatever fits and carries the rest to a new page, where the topmost remaining atom
    // moves up to the body's top.
    void split(QVector<Atom> atoms, double height)
    {
        std::stable_sort(atoms.begin(), atoms.end(), [](const Atom &a, const Atom &b) { return a.top < b.top; });
        double offset = 0;   // the band's y that lies at the current page position
        while (!atoms.isEmpty()) {
            const double room = bodyBottom - y;
            QVector<Atom> rest;
            bool placed = false;
            for (const Atom &a : atoms) {
                // An atom that does not fit does not hold back a shorter one beside it.
                if (a.top - offset + a.height <= room + 0.001) {
                    put(a, y - offset);
                    placed = true;
                } else {
                    rest.append(a);
                }
            }
            // At the top of the body a new page would give no more room, so one atom is placed
            // regardless. Without this the loop would never end.
            if (!placed && y <= bodyTop + 0.001) {
                // Taller than a whole page by itself: drawn cut off at the page's end.
                put(rest.takeFirst(), y - offset);
            }
            atoms = rest;
            if (atoms.isEmpty())
                break;
            newPage();
            offset = atoms.first().top;
            for (const Atom &a : atoms)
                offset = std::min(offset, a.top);
        }
        // Only the part of the band below the last offset lies on this page: a band 900 high whose
        // last part began at 600 moves the position down by 300, at most to the body's end.
        y += std::max(0.0, height - offset);
        y = std::min(y, bodyBottom);
    }

    // ---- data
    DataView *viewFor(const DataBlock &block)
    {
        DataView *view = findView(block.view);
        if (!view)
            fail(QStringLiteral("there is no data view \"%1\"").arg(block.view));
        for (const auto &[detail, master] : block.links) {
            if (!view->hasColumn(detail))
                fail(QStringLiteral("the data view \"%1\" has no column \"%2\"").arg(block.view, detail));
            if (!blocks.isEmpty() && !blocks.last().view->hasColumn(master))
                fail(QStringLiteral("the data view \"%1\" has no column \"%2\"").arg(blocks.last().view->name(), master));
        }
        return view;
    }

    // The caller has already pushed the block, so the filter can refer to its columns and to those
    // of the enclosing blocks.
    bool rowShown(const DataBlock &block, DataView *view, DataView *master)
    {
        for (const auto &[detail, masterColumn] : block.links)
            if (compareValues(view->value(detail), master->value(masterColumn)) != 0)
                return false;
        if (!block.filter.trimmed().isEmpty() && !truthOf(expression(block.filter).evaluate(*this)))
            return false;
        return true;
    }

    void freeze(ActiveBlock &b)
    {
        b.frozen = true;
    }

    void keepRow(ActiveBlock &b)
    {
        b.lastRow.resize(b.columns.size());
        for (int i = 0; i < b.columns.size(); ++i)
            b.lastRow[i] = b.view->value(b.columns[i]);
    }

    // The row's detail band and the rows of its nested blocks.
    void printRow(const DataBlock &block)
    {
        if (block.detail)
            place(*block.detail);
        for (const auto &child : block.children)
            printBlock(*child);
    }

    // The same, started again on a new page when it went over a page break
    // though it began below the top of its page.
    void printRowKeptTogether(const DataBlock &block)
    {
        if (!pageOpen)
            startPage();
        if (breakPending) {
            breakPending = false;
            newPage();
        }
        // Everything printing the row can change is noted here, after a pending break is carried
        // out, so that the notes describe the page the row begins on.
        const qsizetype pages = doc.pages.size();
        const qsizetype ops = doc.pages.last().ops.size();
        const double top = y;
        const double pageTop = bodyTop;
        const double pageBottom = bodyBottom;
        const QHash<QString, CalcState> calcsBefore = calcs;
        printRow(block);
        // Either the row stayed on its page, or it began at the top and a new page would give it
        // no more room.
        if (doc.pages.size() == pages || top <= pageTop + 0.001)
            return;
        doc.pages.resize(pages);
        // This also drops the footer drawn when the page was closed; newPage() below draws it
        // again. Fonts and images added meanwhile stay in the document, so the cached indexes
        // remain valid.
        doc.pages.last().ops.resize(ops);
        y = top;
        bodyTop = pageTop;
        bodyBottom = pageBottom;
        pageOpen = true;
        breakPending = false;
        // Nested blocks have changed their computed fields during the first try and will do so
        // again.
        calcs = calcsBefore;
        newPage();
        // The second try stands as it is: a row taller than the page is split over pages.
        printRow(block);
    }

    // Prints the rows of one block with its headers and footers, calling itself through printRow()
    // for nested blocks. A nested block reads its view from the start for each row of its master
    // and shows the rows that match.
    void printBlock(const DataBlock &block)
    {
        DataView *master = blocks.isEmpty() ? nullptr : blocks.last().view;
        DataView *view = viewFor(block);
        // A view has a single current row, so an inner loop over the same view would move the
        // outer loop's position.
        for (const ActiveBlock &b : blocks)
            if (b.view == view)
                fail(QStringLiteral("the data view \"%1\" is nested inside itself").arg(view->name()));
        ActiveBlock active;
        active.block = &block;
        active.view = view;
        // Copying every row costs time, so it is done only where a footer may print after the view
        // has moved on.
        const bool needsLastRow = !block.groups.isEmpty() || block.footer;
        if (needsLastRow)
            active.columns = view->columns();
        blocks.append(active);
        resetCalcs(block.calcs);
        const int levels = int(block.groups.size());
        QVector<QVariant> keys(levels);
        bool any = false;
        if (block.printWhenEmpty && block.header)
            place(*block.header);
        view->first();
        while (!view->eof()) {
            if (!rowShown(block, view, master)) {
                view->next();
                continue;
            }
            // A block that must not print when empty gets its header only once a row passes the
            // links and the filter.
            if (!any && !block.printWhenEmpty && block.header)
                place(*block.header);
            // The outermost group whose key changed; the groups inside it start anew with it.
            // Grouped by country and city, a new city gives 1 and a new country gives 0. The first
            // row gives 0, which opens all groups.
            int changed = any ? levels : 0;
            QVector<QVariant> now(levels);
            for (int g = 0; g < levels; ++g) {
                now[g] = expression(block.groups[g]->by).evaluate(*this);
                if (any && changed == levels && compareValues(now[g], keys[g]) != 0)
                    changed = g;
            }
            if (any && changed < levels) {
                // The view stands on the new group's first row, but the footers belong to the old
                // group. They print before any reset, innermost first, so their computed fields
                // still hold the old group's totals.
                blocks.last().frozen = true;
                for (int g = levels - 1; g >= changed; --g)
                    if (block.groups[g]->footer)
                        place(*block.groups[g]->footer);
                blocks.last().frozen = false;
            }
            for (int g = changed; g < levels; ++g) {
                // Reset before the header prints and updated after it, so a group's header sees
                // its sums at zero.
                resetCalcs(block.groups[g]->calcs);
                if (block.groups[g]->header)
                    place(*block.groups[g]->header);
            }
            keys = now;
            any = true;
            // Set through the stack each time and not through a kept reference, because nested
            // blocks push onto the same vector and may move its elements.
            blocks.last().inRows = true;
            updateCalcs(block.calcs);
            for (const auto &g : block.groups)
                updateCalcs(g->calcs);
            if (block.keepTogether)
                printRowKeptTogether(block);
            else
                printRow(block);
            if (needsLastRow)
                keepRow(blocks.last());
            view->next();
        }
        // The view is at its end now, so the closing footers read the last printed row. Without
        // any printed row there is nothing to read, and columns have no value.
        blocks.last().frozen = any && needsLastRow;
        // No rows follow, so a page that starts for one of the closing footers does not repeat the
        // block's header.
        blocks.last().inRows = false;
        if (any)
            for (int g = levels - 1; g >= 0; --g)
                if (block.groups[g]->footer)
                    place(*block.groups[g]->footer);
        if ((any || block.printWhenEmpty) && block.footer)
            place(*block.footer);
        blocks.removeLast();
    }

    Document build()
    {
        doc = Document();
        doc.title = layout.name;
        doc.pageSize = layout.pageSize;
        // Opened before anything is placed, so a report without data still has one page.
        startPage();
        if (layout.title)
            place(*layout.title);
        for (const auto &block : layout.blocks)
            printBlock(*block);
        if (layout.summary)
            place(*layout.summary);
        finishPage();
        // The document is a member, so without the move it would be copied.
        return std::move(doc);
    }
};

ReportBuilder::ReportBuilder(const ReportLayout &layout, QMap<QString, QString> parameters, ViewFinder findView)
    : d(std::make_unique<Impl>(layout, std::move(parameters), std::move(findView)))
{
}

ReportBuilder::~ReportBuilder() = default;

Document ReportBuilder::build()
{
    try {
        return d->build();
    } catch (const ExpressionError &e) {
        // Adds the report's name and file to the expression's message. Other exceptions pass
        // through unchanged, and as fail() never returns, no value is needed here.
        d->fail(e.message());
    }
}

} // namespace report

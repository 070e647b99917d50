/*
 * Turns the XML of a report project into ReportLayout objects with positions in points, and gives
 * up with a LayoutError at the first mistake it finds. LayoutProject::load() reads the bytes and
 * parse() drives the rest: Reader::readTree() builds a tree of Node, then reportLayout(), block(),
 * band() and item() walk it from the outside in. Fonts are handed down on that walk, from report
 * to band to item. Element and attribute names match in any case. Expressions, filters and
 * references are kept as text, so a mistake inside them does not stop the loading.
 */
#include "platform/report/layout.h"

#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QXmlStreamReader>

namespace report {

namespace {

// The file read into a small tree first, so that the interpretation below can
// look at attributes and children in any order and still name the line.
struct Node {
    // Lower-cased by readTree(), so the comparisons below can use plain lower-case literals; error
    // messages show this form too.
    QString name;
    QXmlStreamAttributes attributes;
    // Characters directly inside the element, joined across its children: "a<b>c</b>d" leaves "ad"
    // here and "c" in the child.
    QString text;
    // Where the reader stood once it had read the start tag, so a tag spread over several lines is
    // not reported at its first one.
    qint64 line = 0;
    QVector<Node> children;
};

// Holds nothing but the file name; the nodes are passed in as arguments, so the methods can call
// each other recursively without disturbing one another.
class Reader {
public:
    Reader(const QString &fileName) : m_fileName(fileName) {}

    // Always throws. Being [[noreturn]], it lets flag() end without a return value, and code after
    // a failed check can rely on the check having held.
    [[noreturn]] void fail(qint64 line, const QString &problem) const
    {
        throw LayoutError(QStringLiteral("The report layout file \"%1\" is damaged (line %2): %3")
                              .arg(m_fileName)
                              .arg(line)
                              .arg(problem));
    }

    // Keeps the path from the root to the open element on a stack of pointers. The tree is built
    // in place: a start tag pushes, an end tag pops, and characters go to the element on top.
    Node readTree(const QByteArray &text)
    {
        QXmlStreamReader xml(text);
        Node root;
        bool haveRoot = false;
        QVector<Node *> stack;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement()) {
                Node node;
                node.name = xml.name().toString().toLower();
                node.attributes = xml.attributes();
                node.line = xml.lineNumber();
                if (stack.isEmpty()) {
                    root = node;
                    haveRoot = true;
                    stack.append(&root);
                } else {
                    stack.last()->children.append(node);
                    // The pointer goes into the parent's vector, which may move its elements on a
                    // later append. That is harmless because a sibling can only be appended after
                    // this element has closed and left the stack.
                    stack.append(&stack.last()->children.last());
                }
            } else if (xml.isEndElement()) {
                stack.removeLast();
            } else if (xml.isCharacters() && !stack.isEmpty()) {
                // Appends rather than assigns, since the reader may deliver one element's text in
                // several pieces, for instance around a child element.
                stack.last()->text += xml.text();
            }
        }
        // An XML error also makes atEnd() true, so the loop can stop with a half-built tree. This
        // check has to come before the tree is used.
        if (xml.hasError())
            fail(xml.lineNumber(), xml.errorString());
        if (!haveRoot)
            fail(1, QStringLiteral("the file holds no report project"));
        return root;
    }

    // Returns the fallback only when the attribute is missing; one that is present but empty gives
    // an empty string. Callers that must tell the two apart ask has() first.
    QString attr(const Node &n, const QString &name, const QString &fallback = QString()) const
    {
        for (const auto &a : n.attributes)
            if (a.name().compare(name, Qt::CaseInsensitive) == 0)
                return a.value().toString();
        return fallback;
    }
    bool has(const Node &n, const QString &name) const
    {
        for (const auto &a : n.attributes)
            if (a.name().compare(name, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }
    // Checks presence, not content: name="" passes and returns an empty string.
    QString required(const Node &n, const QString &name) const
    {
        if (!has(n, name))
            fail(n.line, QStringLiteral("<%1> needs the attribute \"%2\"").arg(n.name, name));
        return attr(n, name);
    }
    // The fallback stands in for a missing attribute only. A value that is present but unreadable,
    // including an empty one, is an error even when the attribute is optional. The decimal sign is
    // a point whatever the locale.
    double number(const Node &n, const QString &name, double fallback, bool mustHave = false) const
    {
        if (!has(n, name)) {
            if (mustHave)
                fail(n.line, QStringLiteral("<%1> needs the attribute \"%2\"").arg(n.name, name));
            return fallback;
        }
        bool ok = false;
        const double v = attr(n, name).trimmed().toDouble(&ok);
        if (!ok)
            fail(n.line, QStringLiteral("\"%1\" of <%2> is not a number: \"%3\"").arg(name, n.name, attr(n, name)));
        return v;
    }
    // Inches to points.
    double inches(const Node &n, const QString &name, double fallback = 0, bool mustHave = false) const
    {
        // The fallback is given in points, so it is divided first to survive the multiplication:
        // 36 becomes 0.5 and then 36 again. An attribute of "0.5" likewise gives 36 points.
        return number(n, name, fallback / 72.0, mustHave) * 72.0;
    }
    bool flag(const Node &n, const QString &name, bool fallback) const
    {
        if (!has(n, name))
            return fallback;
        // An attribute that is present but empty matches neither list below and ends in the error,
        // not in the fallback.
        const QString v = attr(n, name).trimmed().toLower();
        if (v == QLatin1String("true") || v == QLatin1String("yes") || v == QLatin1String("1"))
            return true;
        if (v == QLatin1String("false") || v == QLatin1String("no") || v == QLatin1String("0"))
            return false;
        fail(n.line, QStringLiteral("\"%1\" of <%2> must be true or false: \"%3\"").arg(name, n.name, attr(n, name)));
    }
    QColor color(const Node &n, const QString &name, const QColor &fallback) const
    {
        if (!has(n, name))
            return fallback;
        const QString v = attr(n, name).trimmed();
        // "none" gives an invalid QColor, the same value item() uses as the default fill of a box.
        // It must be handled before the validity check, which would refuse it.
        if (v.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0)
            return QColor();
        QColor c = QColor::fromString(v);
        if (!c.isValid())
            fail(n.line, QStringLiteral("\"%1\" of <%2> is not a colour: \"%3\"").arg(name, n.name, v));
        return c;
    }

    // Starts from the inherited font and changes only what the element names, so bold="false" can
    // switch off a bold set further out. The size is in points, unlike the inch measures of
    // positions.
    QFont font(const Node &n, const QFont &inherited) const
    {
        QFont f = inherited;
        if (has(n, QStringLiteral("font")))
            f.setFamily(attr(n, QStringLiteral("font")));
        if (has(n, QStringLiteral("size"))) {
            const double size = number(n, QStringLiteral("size"), 10);
            if (size <= 0)
                fail(n.line, QStringLiteral("the font size of <%1> must be above 0").arg(n.name));
            f.setPointSizeF(size);
        }
        f.setBold(flag(n, QStringLiteral("bold"), f.bold()));
        f.setItalic(flag(n, QStringLiteral("italic"), f.italic()));
        f.setUnderline(flag(n, QStringLiteral("underline"), f.underline()));
        return f;
    }

    Qt::Alignment alignment(const Node &n) const
    {
        // Ends up with exactly one horizontal and one vertical flag, as each half has a default
        // and an unknown word is refused.
        Qt::Alignment a;
        const QString h = attr(n, QStringLiteral("align"), QStringLiteral("left")).trimmed().toLower();
        if (h == QLatin1String("left"))
            a |= Qt::AlignLeft;
        else if (h == QLatin1String("center") || h == QLatin1String("centre"))
            a |= Qt::AlignHCenter;
        else if (h == QLatin1String("right"))
            a |= Qt::AlignRight;
        else
            fail(n.line, QStringLiteral("unknown alignment \"%1\"").arg(h));
        const QString v = attr(n, QStringLiteral("valign"), QStringLiteral("top")).trimmed().toLower();
        if (v == QLatin1String("top"))
            a |= Qt::AlignTop;
        else if (v == QLatin1String("middle") || v == QLatin1String("center"))
            a |= Qt::AlignVCenter;
        else if (v == QLatin1String("bottom"))
            a |= Qt::AlignBottom;
        else
            fail(n.line, QStringLiteral("unknown vertical alignment \"%1\"").arg(v));
        return a;
    }

    // All four attributes are required. x and y may be negative and a size of 0 is accepted; only
    // a negative width or height is refused.
    QRectF rect(const Node &n) const
    {
        QRectF r(inches(n, QStringLiteral("x"), 0, true), inches(n, QStringLiteral("y"), 0, true),
                 inches(n, QStringLiteral("w"), 0, true), inches(n, QStringLiteral("h"), 0, true));
        if (r.width() < 0 || r.height() < 0)
            fail(n.line, QStringLiteral("<%1> has a negative size").arg(n.name));
        return r;
    }

    Item item(const Node &n, const QFont &bandFont) const
    {
        Item it;
        it.font = font(n, bandFont);
        it.color = color(n, QStringLiteral("color"), Qt::black);
        if (n.name == QLatin1String("text") || n.name == QLatin1String("field") || n.name == QLatin1String("memo")) {
            it.kind = n.name == QLatin1String("memo") ? ItemKind::Memo : ItemKind::Text;
            it.rect = rect(n);
            it.align = alignment(n);
            if (n.name == QLatin1String("field")) {
                const QString source = required(n, QStringLiteral("source")).trimmed();
                const QString format = attr(n, QStringLiteral("format"));
                // Builds the brace form of a text template, so a field becomes an ordinary text
                // item: source "Lines.AMOUNT" with format "0.00" gives "{Lines.AMOUNT|0.00}".
                // Without a format the '|' is left out too.
                it.text = QLatin1Char('{') + source + (format.isEmpty() ? QString() : QLatin1Char('|') + format)
                          + QLatin1Char('}');
            } else if (has(n, QStringLiteral("source"))) {
                // On <text> and <memo> a source attribute takes precedence over the element's own
                // text, and a format attribute is not read here.
                it.text = QLatin1Char('{') + attr(n, QStringLiteral("source")).trimmed() + QLatin1Char('}');
            } else {
                it.text = n.text.trimmed();
            }
            // Only a memo can grow, and it does so unless told otherwise. For the other kinds the
            // flag is not even read, so a wrong value there goes unreported.
            it.grow = it.kind == ItemKind::Memo && flag(n, QStringLiteral("grow"), true);
            // Searches without the closing brace so that a token with a format, such as
            // "{PageNumber|0}", is found as well.
            it.pageTokens = it.text.contains(QLatin1String("{PageNumber"), Qt::CaseInsensitive)
                            || it.text.contains(QLatin1String("{PageCount"), Qt::CaseInsensitive);
        } else if (n.name == QLatin1String("line")) {
            it.kind = ItemKind::Line;
            it.line = QLineF(inches(n, QStringLiteral("x1"), 0, true), inches(n, QStringLiteral("y1"), 0, true),
                             inches(n, QStringLiteral("x2"), 0, true), inches(n, QStringLiteral("y2"), 0, true));
            // A line may run leftwards or upwards, which would give the rectangle a negative size.
            // From (72, 36) to (0, 36) the normalized one starts at x 0 with width 72 and height
            // 0, while it.line keeps its direction.
            it.rect = QRectF(it.line.p1(), it.line.p2()).normalized();
            // Read with number(), not inches(), so the value is taken as it stands and not
            // multiplied by 72.
            it.penWidth = number(n, QStringLiteral("pen"), 0.5);
        } else if (n.name == QLatin1String("box")) {
            it.kind = ItemKind::Box;
            it.rect = rect(n);
            it.penWidth = number(n, QStringLiteral("pen"), 0.5);
            it.fill = color(n, QStringLiteral("fill"), QColor());
        } else if (n.name == QLatin1String("picture")) {
            it.kind = ItemKind::Picture;
            it.rect = rect(n);
            it.file = required(n, QStringLiteral("file"));
        } else {
            fail(n.line, QStringLiteral("unknown item <%1>").arg(n.name));
        }
        if (it.penWidth < 0)
            fail(n.line, QStringLiteral("the pen of <%1> must not be negative").arg(n.name));
        // Stored unparsed; empty when the attribute is missing.
        it.when = attr(n, QStringLiteral("when"));
        return it;
    }

    // Height is required but may be 0. Items keep the order of the file, and whether one fits
    // inside the band's height is not checked.
    std::unique_ptr<Band> band(const Node &n, const QFont &reportFont) const
    {
        auto b = std::make_unique<Band>();
        // The lower-cased element name, for example "pageheader" or "detail"; a group's header and
        // a data block's header both get "header".
        b->kind = n.name;
        b->height = inches(n, QStringLiteral("height"), 0, true);
        if (b->height < 0)
            fail(n.line, QStringLiteral("<%1> has a negative height").arg(n.name));
        b->newPageAfter = flag(n, QStringLiteral("newpageafter"), false);
        b->repeat = flag(n, QStringLiteral("repeat"), false);
        const QFont bandFont = font(n, reportFont);
        for (const Node &c : n.children)
            b->items.append(item(c, bandFont));
        return b;
    }

    // Serves <calc> in a report, a data block and a group alike. Without a func attribute the
    // function is "value".
    Calc calc(const Node &n) const
    {
        Calc c;
        c.name = required(n, QStringLiteral("name")).trimmed();
        c.expression = required(n, QStringLiteral("value"));
        const QString f = attr(n, QStringLiteral("func"), QStringLiteral("value")).trimmed().toLower();
        static const QMap<QString, CalcFunc> funcs{{QStringLiteral("sum"), CalcFunc::Sum},
                                                   {QStringLiteral("count"), CalcFunc::Count},
                                                   {QStringLiteral("min"), CalcFunc::Min},
                                                   {QStringLiteral("max"), CalcFunc::Max},
                                                   {QStringLiteral("avg"), CalcFunc::Avg},
                                                   {QStringLiteral("value"), CalcFunc::Value}};
        // Must come before the lookup: value() on a missing key returns a default-constructed
        // CalcFunc instead of reporting the unknown name.
        if (!funcs.contains(f))
            fail(n.line, QStringLiteral("unknown function \"%1\" of <calc>").arg(f));
        c.func = funcs.value(f);
        return c;
    }

    // Calls itself for a <data> inside a <data>, with nested set to true; reportLayout() passes
    // false for the outermost ones. Font attributes on <data> and <group> are not read, so their
    // bands start from the report's font.
    std::shared_ptr<DataBlock> block(const Node &n, const QFont &reportFont, bool nested) const
    {
        auto d = std::make_shared<DataBlock>();
        d->view = required(n, QStringLiteral("view")).trimmed();
        d->filter = attr(n, QStringLiteral("filter"));
        d->printWhenEmpty = flag(n, QStringLiteral("printwhenempty"), true);
        d->keepTogether = flag(n, QStringLiteral("keeptogether"), false);
        const QString link = attr(n, QStringLiteral("link"));
        // A blank link counts as none, so it is accepted on an outermost <data> as well.
        if (!link.trimmed().isEmpty()) {
            if (!nested)
                fail(n.line, QStringLiteral("only a nested <data> can be linked to a master"));
            // "ORDER_ID=ID;LINE=NO" gives the pairs (ORDER_ID, ID) and (LINE, NO), detail column
            // first. Empty parts are skipped, so a closing ';' does no harm, but a part holding
            // only spaces is refused.
            for (const QString &pair : link.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
                const QStringList sides = pair.split(QLatin1Char('='));
                if (sides.size() != 2 || sides[0].trimmed().isEmpty() || sides[1].trimmed().isEmpty())
                    fail(n.line, QStringLiteral("a link is written detail_column=master_column: \"%1\"").arg(pair));
                d->links.append({sides[0].trimmed(), sides[1].trimmed()});
            }
        }
        // Children may come in any order. Calcs, nested blocks and groups collect in file order,
        // whereas a second header, detail or footer replaces the one before it. Bands that are not
        // written stay unset.
        for (const Node &c : n.children) {
            if (c.name == QLatin1String("header"))
                d->header = band(c, reportFont);
            else if (c.name == QLatin1String("detail"))
                d->detail = band(c, reportFont);
            else if (c.name == QLatin1String("footer"))
                d->footer = band(c, reportFont);
            else if (c.name == QLatin1String("calc"))
                d->calcs.append(calc(c));
            else if (c.name == QLatin1String("data"))
                d->children.append(block(c, reportFont, true));
            else if (c.name == QLatin1String("group")) {
                auto g = std::make_shared<Group>();
                g->by = required(c, QStringLiteral("by"));
                for (const Node &gc : c.children) {
                    if (gc.name == QLatin1String("header"))
                        g->header = band(gc, reportFont);
                    else if (gc.name == QLatin1String("footer"))
                        g->footer = band(gc, reportFont);
                    else if (gc.name == QLatin1String("calc"))
                        g->calcs.append(calc(gc));
                    else
                        fail(gc.line, QStringLiteral("<group> cannot hold <%1>").arg(gc.name));
                }
                d->groups.append(g);
            } else
                fail(c.line, QStringLiteral("<data> cannot hold <%1>").arg(c.name));
        }
        return d;
    }

    // The order of steps matters: page size, then orientation, then margins checked against the
    // final size, then the default font that the bands inherit, and last the room left between
    // page header and footer.
    std::shared_ptr<ReportLayout> reportLayout(const Node &n) const
    {
        auto r = std::make_shared<ReportLayout>();
        r->name = required(n, QStringLiteral("name")).trimmed();
        r->sourceFile = m_fileName;
        // Made absolute against the current directory at the time of loading, so a later change of
        // directory does not affect it.
        r->folder = QFileInfo(m_fileName).absolutePath();
        const QString page = attr(n, QStringLiteral("page"), QStringLiteral("Letter")).trimmed().toLower();
        if (page == QLatin1String("letter"))
            r->pageSize = QPageSize(QPageSize::Letter).size(QPageSize::Point);
        else if (page == QLatin1String("a4"))
            r->pageSize = QPageSize(QPageSize::A4).size(QPageSize::Point);
        else if (page == QLatin1String("legal"))
            r->pageSize = QPageSize(QPageSize::Legal).size(QPageSize::Point);
        else if (page == QLatin1String("custom"))
            r->pageSize = QSizeF(inches(n, QStringLiteral("width"), 0, true), inches(n, QStringLiteral("height"), 0, true));
        else
            fail(n.line, QStringLiteral("unknown page size \"%1\"").arg(page));
        const QString orientation = attr(n, QStringLiteral("orientation"), QStringLiteral("portrait")).trimmed().toLower();
        // Swaps width and height whatever they are, custom sizes included: 4 by 6 inches becomes
        // 432 by 288 points, but a custom page already written wider than high turns upright.
        if (orientation == QLatin1String("landscape"))
            r->pageSize.transpose();
        else if (orientation != QLatin1String("portrait"))
            fail(n.line, QStringLiteral("unknown orientation \"%1\"").arg(orientation));
        const QStringList m = attr(n, QStringLiteral("margins"), QStringLiteral("0.5,0.5,0.5,0.5")).split(QLatin1Char(','));
        QVector<double> mv;
        for (const QString &s : m) {
            bool ok = false;
            mv.append(s.trimmed().toDouble(&ok) * 72.0);
            if (!ok || mv.last() < 0)
                fail(n.line, QStringLiteral("margins are four inch values left,top,right,bottom: \"%1\"")
                                 .arg(attr(n, QStringLiteral("margins"))));
        }
        // Needed before mv[0] to mv[3] are read, as the loop accepts any number of valid parts.
        if (mv.size() != 4)
            fail(n.line, QStringLiteral("margins are four inch values left,top,right,bottom: \"%1\"")
                             .arg(attr(n, QStringLiteral("margins"))));
        r->margins = QMarginsF(mv[0], mv[1], mv[2], mv[3]);
        // Letter upright with the default margins leaves 612 - 72 = 540 by 792 - 72 = 720 points.
        // As margins cannot be negative, this also refuses a custom page with a width or height of
        // 0 or less.
        if (r->pageSize.width() - mv[0] - mv[2] <= 0 || r->pageSize.height() - mv[1] - mv[3] <= 0)
            fail(n.line, QStringLiteral("the margins leave no room on the page"));
        QFont base(QStringLiteral("Liberation Sans"));
        base.setPointSizeF(10);
        base.setHintingPreference(QFont::PreferNoHinting);
        // Must be set before the loop below, which passes it to the bands and blocks.
        r->defaultFont = font(n, base);
        for (const Node &c : n.children) {
            if (c.name == QLatin1String("pageheader"))
                r->pageHeader = band(c, r->defaultFont);
            else if (c.name == QLatin1String("pagefooter"))
                r->pageFooter = band(c, r->defaultFont);
            else if (c.name == QLatin1String("title"))
                r->title = band(c, r->defaultFont);
            else if (c.name == QLatin1String("summary"))
                r->summary = band(c, r->defaultFont);
            else if (c.name == QLatin1String("data"))
                r->blocks.append(block(c, r->defaultFont, false));
            else if (c.name == QLatin1String("calc"))
                r->calcs.append(calc(c));
            else
                fail(c.line, QStringLiteral("<report> cannot hold <%1>").arg(c.name));
        }
        // Waits until the loop is done because the page header and footer may stand anywhere among
        // the children. With 720 points between the margins and two bands of 36 each, 648 remain.
        // Title and summary are not counted.
        const double body = r->pageSize.height() - r->margins.top() - r->margins.bottom()
                            - (r->pageHeader ? r->pageHeader->height : 0) - (r->pageFooter ? r->pageFooter->height : 0);
        if (body <= 0)
            fail(n.line, QStringLiteral("the page header and footer leave no room on the page"));
        return r;
    }

private:
    // Used in error messages and to fill in the report's source file and folder; Reader does not
    // open it.
    QString m_fileName;
};

} // namespace

// Tests for existence first so that a missing file gets its own message, apart from one that
// exists but cannot be opened.
std::shared_ptr<LayoutProject> LayoutProject::load(const QString &fileName)
{
    QFile file(fileName);
    if (!file.exists())
        throw LayoutError(QStringLiteral("The report layout file \"%1\" does not exist.").arg(fileName));
    if (!file.open(QIODevice::ReadOnly))
        throw LayoutError(QStringLiteral("The report layout file \"%1\" cannot be read: %2").arg(fileName, file.errorString()));
    return parse(file.readAll(), fileName);
}

// Works on the bytes alone and does not open fileName, which serves for messages and the reports'
// folder. An error in one report discards the whole project; a project without reports is
// accepted.
std::shared_ptr<LayoutProject> LayoutProject::parse(const QByteArray &text, const QString &fileName)
{
    Reader reader(fileName);
    const Node root = reader.readTree(text);
    if (root.name != QLatin1String("reportproject"))
        reader.fail(root.line, QStringLiteral("the file must start with <reportproject>, not <%1>").arg(root.name));
    // A missing version means "1". The comparison is by text, so "1.0" is refused.
    const QString version = reader.attr(root, QStringLiteral("version"), QStringLiteral("1"));
    if (version.trimmed() != QLatin1String("1"))
        reader.fail(root.line, QStringLiteral("version %1 of the layout format is not known").arg(version));
    auto project = std::make_shared<LayoutProject>();
    project->m_fileName = fileName;
    for (const Node &c : root.children) {
        if (c.name != QLatin1String("report"))
            reader.fail(c.line, QStringLiteral("<reportproject> holds only <report> elements, not <%1>").arg(c.name));
        auto r = reader.reportLayout(c);
        // Has to run before the append, or the report would find itself. As find() ignores case,
        // "Invoice" and "INVOICE" count as the same name, and the error gives the line of the
        // second.
        if (project->find(r->name))
            reader.fail(c.line, QStringLiteral("the report \"%1\" is defined twice").arg(r->name));
        project->m_reports.append(r);
    }
    return project;
}

// Returns null when no name matches. The project keeps ownership, so the pointer must not be
// deleted or used after the report is gone. Stored names are trimmed but the argument is not, so
// surrounding spaces prevent a match.
const ReportLayout *LayoutProject::find(const QString &name) const
{
    for (const auto &r : m_reports)
        if (r->name.compare(name, Qt::CaseInsensitive) == 0)
            return r.get();
    return nullptr;
}

// Names in file order, spelled as in the file apart from the trimming; parse() has made sure that
// no two differ only in case.
QStringList LayoutProject::names() const
{
    QStringList n;
    for (const auto &r : m_reports)
        n << r->name;
    return n;
}

} // namespace report

#pragma once

#include "platform/core/exception.h"

#include <QColor>
#include <QFont>
#include <QLineF>
#include <QMap>
#include <QRectF>
#include <QString>
#include <QVector>
#include <memory>

// The layouts a report project file holds, as read from the file. The file
// format is described in LAYOUT-FORMAT.md beside this header. All lengths
// here are in points (1/72 inch); the file writes inches.
namespace report {

// A layout file that cannot be read or makes no sense. The message names the
// file, the line where the problem lies and the problem.
class LayoutError : public core::Exception {
public:
    using core::Exception::Exception;
    QString className() const override { return QStringLiteral("LayoutError"); }
};

enum class ItemKind { Text, Memo, Line, Box, Picture };

struct Item {
    ItemKind kind = ItemKind::Text;
    QRectF rect;                 // relative to the band's top left corner
    QLineF line;                 // Line items
    QString text;                // template: literal text with {...} references
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop;
    QFont font;
    QColor color = Qt::black;
    QColor fill;                 // Box: invalid = not filled
    double penWidth = 0.5;       // Line and Box outline; 0 = no outline
    bool grow = false;           // Memo: the band grows to hold every line
    QString file;                // Picture: template giving the file's path
    bool pageTokens = false;     // the text refers to the page number or count
    QString when;                // expression; the item is drawn only where it is true (empty: always)
};

struct Band {
    QString kind;                // element name, for messages
    double height = 0;
    QVector<Item> items;
    bool newPageAfter = false;
    bool repeat = false;         // a data block's header: again at the top of each page its rows go on to
};

enum class CalcFunc { Sum, Count, Min, Max, Avg, Value };

// A computed field: an expression evaluated on every row of the data block it
// belongs to, accumulated by its function, started again where its scope
// (the data block or the group it is declared in) starts.
struct Calc {
    QString name;
    CalcFunc func = CalcFunc::Value;
    QString expression;
};

struct Group {
    QString by;                  // expression whose change starts a new group
    std::unique_ptr<Band> header;
    std::unique_ptr<Band> footer;
    QVector<Calc> calcs;
};

struct DataBlock {
    QString view;                // the data view's name
    QString filter;              // expression; rows where it is false are left out
    // Pairs (column of this view, column of the enclosing block's view):
    // a nested block shows only the rows whose columns equal the master's.
    QVector<QPair<QString, QString>> links;
    std::unique_ptr<Band> header;    // before the block's rows
    std::unique_ptr<Band> detail;    // once per row
    std::unique_ptr<Band> footer;    // after the block's rows
    QVector<std::shared_ptr<Group>> groups;       // outermost first
    QVector<std::shared_ptr<DataBlock>> children; // printed after each row's detail
    QVector<Calc> calcs;
    bool printWhenEmpty = true;  // header and footer also for a block without rows
    // A row's detail and the rows of its nested blocks go on one page (on
    // the next one when they do not fit on what is left of this one).
    bool keepTogether = false;
};

struct ReportLayout {
    QString name;
    QString sourceFile;
    QSizeF pageSize;             // points
    QMarginsF margins;           // points
    QFont defaultFont;
    std::unique_ptr<Band> pageHeader;
    std::unique_ptr<Band> pageFooter;
    std::unique_ptr<Band> title;
    std::unique_ptr<Band> summary;
    QVector<std::shared_ptr<DataBlock>> blocks;
    QVector<Calc> calcs;         // report-wide values (functions over nothing: Value only)
    // The folder of the layout file; relative picture paths start there.
    QString folder;
};

// Every report of one project file, by name (letter case ignored on look-up).
class LayoutProject {
public:
    // Reads the file; raises LayoutError naming the file and the problem.
    static std::shared_ptr<LayoutProject> load(const QString &fileName);
    // The same from text already read (`fileName` names it in messages).
    static std::shared_ptr<LayoutProject> parse(const QByteArray &text, const QString &fileName);

    const ReportLayout *find(const QString &name) const;
    QStringList names() const;
    const QString &fileName() const { return m_fileName; }

private:
    QString m_fileName;
    QVector<std::shared_ptr<ReportLayout>> m_reports;
};

} // namespace report

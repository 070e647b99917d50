#include "widgetstests.h"

#include "platform/core/exception.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/datasource.h"
#include "platform/widgets/busycursor.h"
#include "platform/widgets/dbgrid.h"
#include "platform/widgets/dbgridfooter.h"
#include "platform/widgets/dbgridlookupdelegate.h"
#include "platform/widgets/dbgridmodel.h"
#include "platform/widgets/dbnavigator.h"
#include "support/reportederrors.h"
#include "support/visiblecontent.h"

#include <QComboBox>
#include <QApplication>
#include <QDateEdit>
#include <QToolButton>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtTest>
#include <memory>

using dataset::ClientDataSet;
using dataset::DataSource;
using dataset::FieldType;
using widgets::DBGrid;
using widgets::DBGridModel;

namespace {

// Eight flowers in three groups; ID is hidden, so the grid shows GRP, NAME.
std::unique_ptr<ClientDataSet> makeFlowers()
{
    auto ds = std::make_unique<ClientDataSet>(QStringLiteral("Flowers"));
    ds->fieldDefs().add(QStringLiteral("ID"), FieldType::Integer, 0, true);
    ds->fieldDefs().add(QStringLiteral("GRP"), FieldType::Integer);
    ds->fieldDefs().add(QStringLiteral("NAME"), FieldType::String, 10);
    ds->fieldDefs().add(QStringLiteral("PLANTED"), FieldType::Date);
    ds->indexDefs().add(QStringLiteral("IX_GRP_NAME"), QStringLiteral("GRP;NAME"));
    ds->indexDefs().add(QStringLiteral("IX_NAME"), QStringLiteral("NAME"));
    ds->createDataSet();
    const struct {
        int id, group;
        const char *name;
    } rows[] = {{1, 1, "Fern"}, {2, 2, "Aster"}, {3, 1, "Daisy"},  {4, 3, "Iris"},
                {5, 2, "Lily"}, {6, 1, "Basil"}, {7, 3, "Clover"}, {8, 2, "Hosta"}};
    for (const auto &r : rows) {
        ds->append();
        ds->fieldByName(QStringLiteral("ID"))->setAsInteger(r.id);
        ds->fieldByName(QStringLiteral("GRP"))->setAsInteger(r.group);
        ds->fieldByName(QStringLiteral("NAME"))->setAsString(QString::fromLatin1(r.name));
        ds->fieldByName(QStringLiteral("PLANTED"))->setValue(QDate(2024, 4, r.id));
        ds->post();
    }
    ds->fieldByName(QStringLiteral("ID"))->setVisible(false);
    ds->fieldByName(QStringLiteral("PLANTED"))->setVisible(false);
    ds->fieldByName(QStringLiteral("NAME"))->setDisplayLabel(QStringLiteral("Flower"));
    ds->setIndexName(QStringLiteral("IX_NAME"));
    ds->first();
    return ds;
}

QStringList column(const QAbstractItemModel &model, int col)
{
    QStringList values;
    for (int row = 0; row < model.rowCount(); ++row)
        values << model.index(row, col).data().toString();
    return values;
}

// Herbs, Perennials and Bulbs: the groups a lookup offers.
std::unique_ptr<ClientDataSet> makeGroups()
{
    auto groups = std::make_unique<ClientDataSet>(QStringLiteral("Groups"));
    groups->fieldDefs().add(QStringLiteral("GRP"), FieldType::Integer);
    groups->fieldDefs().add(QStringLiteral("TITLE"), FieldType::String, 20);
    groups->createDataSet();
    for (const auto &[key, title] : {std::pair{1, "Herbs"}, {2, "Perennials"}, {3, "Bulbs"}}) {
        groups->append();
        groups->fieldByName(QStringLiteral("GRP"))->setAsInteger(key);
        groups->fieldByName(QStringLiteral("TITLE"))->setAsString(QString::fromLatin1(title));
        groups->post();
    }
    groups->first();
    return groups;
}

// The fixture every grid test starts from: the flowers, a source and a
// shown grid.
struct GridFixture {
    std::unique_ptr<ClientDataSet> ds = makeFlowers();
    DataSource source{ds.get()};
    DBGrid grid;

    GridFixture()
    {
        grid.setDataSource(&source);
        grid.resize(400, 300);
        grid.show();
    }
    int nameColumn() const { return grid.columnOfField(QStringLiteral("NAME")); }
    QString currentName() const { return ds->fieldByName(QStringLiteral("NAME"))->asString(); }
    QModelIndex cell(int row, const QString &field) const
    {
        return grid.model()->index(row, grid.columnOfField(field));
    }
};

// The grid active and editing in place; its NAME column a pick list when
// asked.
bool ShowEditable(GridFixture &f, bool pickList)
{
    f.grid.activateWindow();
    if (!QTest::qWaitForWindowActive(&f.grid))
        return false;
    f.grid.setEditInPlace(true);
    if (pickList)
        f.grid.setColumnPickList(QStringLiteral("NAME"), {QStringLiteral("Fern"), QStringLiteral("Iris")});
    return true;
}

} // namespace

class DBGridTest : public QObject {
    Q_OBJECT
private slots:
    void rowsFollowIndexRangeAndFilter_data();
    void rowsFollowIndexRangeAndFilter();
    void insertedRowAppearsAndGoes();
    void currentRowInStepBothWays();
    void clickedRowHalfInSightIsTheSelectedOne();
    void clickWhileInsertingPostsAndGoesToTheClickedRecord();
    void refusedPostKeepsTheGridOnTheRecord_data();
    void refusedPostKeepsTheGridOnTheRecord();
    void readOnlyUnlessEditingInPlace();
    void pickListWritesTheChoice();
    void lookupWritesTheChosenKey();
    void keyboardInsertAndConfirmedDelete();
    void openEditorWritesOnlyIntoItsRecord_data();
    void openEditorWritesOnlyIntoItsRecord();
    void typedIntoNewRowSurvivesTab_data();
    void typedIntoNewRowSurvivesTab();
    void refusedValueLeavesLaterEditsWritten();
    void refusedValueIsReportedOnceByTheColumnTitle();
    void dateCellOpenedByMouseTakesATypedDate_data();
    void dateCellOpenedByMouseTakesATypedDate();
    void keysTypedRightAfterAClickAllArrive_data();
    void keysTypedRightAfterAClickAllArrive();
    void editorGoesWithTheRowsItWasOpenedOn_data();
    void editorGoesWithTheRowsItWasOpenedOn();
    void enterAndAClickAtOnceWriteTheEntryOnce_data();
    void enterAndAClickAtOnceWriteTheEntryOnce();
    void selectedBookmarksFollowTheSelection();
    void footerCellsStandUnderTheirColumns();
    void columnsShowTitleAndDeclaredWidth_data();
    void columnsShowTitleAndDeclaredWidth();
    void fixedColumnsStayInSight();
    void navigatorPostShowsTheBusyCursor();
};

void DBGridTest::rowsFollowIndexRangeAndFilter_data()
{
    QTest::addColumn<QString>("index");
    QTest::addColumn<QVariantList>("rangeStart");
    QTest::addColumn<QVariantList>("rangeEnd");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("names");

    const QVariantList none;
    QTest::newRow("index order") << "IX_NAME" << none << none << ""
                                 << QStringList{"Aster", "Basil", "Clover", "Daisy", "Fern", "Hosta", "Iris", "Lily"};
    QTest::newRow("range on the leading field") << "IX_GRP_NAME" << QVariantList{1} << QVariantList{1} << ""
                                                << QStringList{"Basil", "Daisy", "Fern"};
    QTest::newRow("range over two groups") << "IX_GRP_NAME" << QVariantList{2} << QVariantList{3} << ""
                                           << QStringList{"Aster", "Hosta", "Lily", "Clover", "Iris"};
    QTest::newRow("filter") << "IX_NAME" << none << none << "GRP = 2" << QStringList{"Aster", "Hosta", "Lily"};
    QTest::newRow("filter within a range") << "IX_GRP_NAME" << QVariantList{1} << QVariantList{2} << "NAME > 'C'"
                                           << QStringList{"Daisy", "Fern", "Hosta", "Lily"};
}

void DBGridTest::rowsFollowIndexRangeAndFilter()
{
    QFETCH(QString, index);
    QFETCH(QVariantList, rangeStart);
    QFETCH(QVariantList, rangeEnd);
    QFETCH(QString, filter);
    QFETCH(QStringList, names);

    auto ds = makeFlowers();
    DataSource source(ds.get());
    DBGridModel model;
    model.setDataSource(&source);
    ds->setIndexName(index);
    if (!rangeStart.isEmpty())
        ds->setRange(rangeStart, rangeEnd);
    if (!filter.isEmpty()) {
        ds->setFilter(filter);
        ds->setFiltered(true);
    }

    QCOMPARE(model.columnCount(), 2);
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Flower"));
    QCOMPARE(column(model, 1), names);
    // Row r of the model is the record the dataset reaches at view row r.
    for (int row = model.rowCount() - 1; row >= 0; --row) {
        ds->moveToViewRow(row);
        QCOMPARE(model.currentRow(), row);
        QCOMPARE(ds->fieldByName(QStringLiteral("NAME"))->asString(), names.at(row));
    }
}

void DBGridTest::insertedRowAppearsAndGoes()
{
    auto ds = makeFlowers();
    DataSource source(ds.get());
    DBGridModel model;
    model.setDataSource(&source);
    ds->locate(QStringLiteral("NAME"), QStringLiteral("Fern"));

    ds->insert();
    QCOMPARE(model.rowCount(), 9);
    const int newRow = model.currentRow();
    QCOMPARE(model.index(newRow, 1).data().toString(), QString());
    QVERIFY(!model.headerData(newRow, Qt::Vertical, Qt::DecorationRole).isNull());
    ds->fieldByName(QStringLiteral("NAME"))->setAsString(QStringLiteral("Zinnia"));
    QCOMPARE(model.index(newRow, 1).data().toString(), QStringLiteral("Zinnia"));
    ds->cancel();
    QCOMPARE(model.rowCount(), 8);
    QVERIFY(!column(model, 1).contains(QStringLiteral("Zinnia")));

    ds->insert();
    ds->fieldByName(QStringLiteral("ID"))->setAsInteger(9);
    ds->fieldByName(QStringLiteral("NAME"))->setAsString(QStringLiteral("Zinnia"));
    ds->post();
    QCOMPARE(model.rowCount(), 9);
    QCOMPARE(model.currentRow(), 8);
    QCOMPARE(model.index(8, 1).data().toString(), QStringLiteral("Zinnia"));
}

void DBGridTest::currentRowInStepBothWays()
{
    GridFixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.grid));

    f.ds->last();
    QCOMPARE(f.grid.currentIndex().row(), 7);

    const QModelIndex third = f.cell(2, QStringLiteral("NAME"));
    QTest::mouseClick(f.grid.viewport(), Qt::LeftButton, {}, f.grid.visualRect(third).center());
    QCOMPARE(f.ds->viewRow(), 2);
    QCOMPARE(f.currentName(), QStringLiteral("Clover"));

    // A new order keeps the record current and moves the grid's row with it.
    f.ds->setIndexName(QStringLiteral("IX_GRP_NAME"));
    QCOMPARE(f.currentName(), QStringLiteral("Clover"));
    QCOMPARE(f.grid.currentIndex().row(), f.ds->viewRow());
    QCOMPARE(f.grid.currentIndex().data().toString(), QStringLiteral("Clover"));

    // A cancelled insert returns to the record it was made on, first row or
    // any other: the row the grid drops moves the view's current index, not
    // the dataset.
    for (const QString name : {QStringLiteral("Aster"), QStringLiteral("Hosta")}) {
        f.ds->setIndexName(QStringLiteral("IX_NAME"));
        QVERIFY(f.ds->locate(QStringLiteral("NAME"), name));
        f.ds->insert();
        f.ds->cancel();
        QCOMPARE(f.currentName(), name);
        QCOMPARE(f.cell(f.grid.currentIndex().row(), QStringLiteral("NAME")).data().toString(), name);
    }
}

// The grid scrolls a row it shows only in part into sight when it is
// clicked; the highlight must stay on that record, not on the row the
// scroll brought under the mouse.
void DBGridTest::clickedRowHalfInSightIsTheSelectedOne()
{
    GridFixture f;
    const int rowHeight = f.grid.verticalHeader()->defaultSectionSize();
    f.grid.resize(400, f.grid.horizontalHeader()->height() + 3 * rowHeight + rowHeight / 2 + 2 * f.grid.frameWidth());
    QVERIFY(QTest::qWaitForWindowExposed(&f.grid));
    const QModelIndex fourth = f.cell(3, QStringLiteral("NAME"));
    const QRect shown = f.grid.visualRect(fourth).intersected(f.grid.viewport()->rect());
    QVERIFY(!shown.isEmpty() && shown.height() < rowHeight);

    QTest::mouseClick(f.grid.viewport(), Qt::LeftButton, {}, QPoint(shown.center().x(), shown.top() + 2));
    QCOMPARE(f.ds->viewRow(), 3);
    QCOMPARE(f.grid.selectedRows(), QList<int>{3});
    QVERIFY(f.grid.viewport()->rect().contains(f.grid.visualRect(f.cell(3, QStringLiteral("NAME")))));
}

void DBGridTest::clickWhileInsertingPostsAndGoesToTheClickedRecord()
{
    GridFixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.grid));
    f.ds->locate(QStringLiteral("NAME"), QStringLiteral("Clover"));
    f.ds->insert();   // shows above Clover, at row 2
    f.ds->fieldByName(QStringLiteral("ID"))->setAsInteger(9);
    f.ds->fieldByName(QStringLiteral("NAME"))->setAsString(QStringLiteral("Hyssop"));

    // Daisy is row 4 while the new record sits at row 2; the post puts the
    // new record after Hosta, and Daisy becomes row 3.
    const QModelIndex daisy = f.cell(4, QStringLiteral("NAME"));
    QCOMPARE(daisy.data().toString(), QStringLiteral("Daisy"));
    QTest::mouseClick(f.grid.viewport(), Qt::LeftButton, {}, f.grid.visualRect(daisy).center());

    QCOMPARE(f.ds->state(), dataset::dsBrowse);
    QCOMPARE(f.ds->recordCount(), 9);
    QCOMPARE(f.currentName(), QStringLiteral("Daisy"));
    QCOMPARE(f.grid.currentIndex().row(), 3);
}

void DBGridTest::refusedPostKeepsTheGridOnTheRecord_data()
{
    QTest::addColumn<bool>("byMouse");
    QTest::newRow("current cell set") << false;
    QTest::newRow("another row clicked") << true;
}

void DBGridTest::refusedPostKeepsTheGridOnTheRecord()
{
    QFETCH(bool, byMouse);
    GridFixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.grid));
    f.ds->addIndex(QStringLiteral("IX_ID"), QStringLiteral("ID"), dataset::ixUnique);
    f.ds->locate(QStringLiteral("NAME"), QStringLiteral("Fern"));
    f.ds->edit();
    f.ds->fieldByName(QStringLiteral("ID"))->setAsInteger(2);   // Aster's
    testsupport::ReportedErrors reported;
    const QModelIndex other = f.cell(6, QStringLiteral("NAME"));
    if (byMouse)
        QTest::mouseClick(f.grid.viewport(), Qt::LeftButton, {}, f.grid.visualRect(other).center());
    else
        f.grid.setCurrentIndex(other);
    QCOMPARE(reported.messages().size(), 1);
    QVERIFY2(reported.messages().constFirst().contains(QStringLiteral("Key violation")),
             qPrintable(reported.messages().constFirst()));
    QCOMPARE(f.ds->state(), dataset::dsEdit);
    QCOMPARE(f.currentName(), QStringLiteral("Fern"));
    QCOMPARE(f.grid.currentIndex().row(), f.ds->viewRow());
    // The highlight stays on the record too, not on the row clicked.
    QCOMPARE(f.grid.selectedRows(), QList<int>{f.ds->viewRow()});
}

void DBGridTest::readOnlyUnlessEditingInPlace()
{
    GridFixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.grid));
    f.grid.setFocus();
    f.grid.setCurrentIndex(f.cell(0, QStringLiteral("NAME")));
    QTest::keyClicks(&f.grid, QStringLiteral("Q"));
    QVERIFY(!f.grid.indexWidget(f.grid.currentIndex()));   // no cell editor
    QCOMPARE(f.ds->state(), dataset::dsBrowse);

    f.grid.setEditInPlace(true);
    QCOMPARE(f.grid.model()->headerData(0, Qt::Horizontal, Qt::ForegroundRole).value<QBrush>().color(),
             QColor(Qt::black));
    QTest::keyClicks(&f.grid, QStringLiteral("Q"));
    // The first keystroke put the record into edit: titles turn white.
    QCOMPARE(f.ds->state(), dataset::dsEdit);
    QCOMPARE(f.grid.model()->headerData(0, Qt::Horizontal, Qt::ForegroundRole).value<QBrush>().color(),
             QColor(Qt::white));
    auto *editor = qobject_cast<QLineEdit *>(f.grid.indexWidget(f.grid.currentIndex()));
    QVERIFY(editor);
    QCOMPARE(editor->maxLength(), 10);
    QTest::keyClicks(editor, QStringLiteral("uince"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(f.currentName(), QStringLiteral("Quince"));   // the view commits after the key

    QTest::keyClick(&f.grid, Qt::Key_Escape);
    QCOMPARE(f.ds->state(), dataset::dsBrowse);
    QCOMPARE(f.currentName(), QStringLiteral("Aster"));
}

void DBGridTest::pickListWritesTheChoice()
{
    GridFixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.grid));
    f.grid.setEditInPlace(true);
    f.grid.setColumnPickList(QStringLiteral("NAME"), {"Zinnia", "Tulip", "Yarrow"}, true);
    f.ds->locate(QStringLiteral("NAME"), QStringLiteral("Fern"));
    f.grid.setCurrentIndex(f.cell(f.ds->viewRow(), QStringLiteral("NAME")));
    f.grid.setFocus();
    QTest::keyClick(&f.grid, Qt::Key_F2);
    auto *combo = qobject_cast<QComboBox *>(f.grid.indexWidget(f.grid.currentIndex()));
    QVERIFY(combo);
    QCOMPARE(combo->currentIndex(), -1);   // Fern is not in the list
    QCOMPARE(combo->itemText(0), QStringLiteral("Tulip"));
    QCOMPARE(combo->itemText(2), QStringLiteral("Zinnia"));

    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(f.ds->state(), dataset::dsEdit);
    QCOMPARE(f.currentName(), QStringLiteral("Tulip"));
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(f.currentName(), QStringLiteral("Yarrow"));
}

void DBGridTest::lookupWritesTheChosenKey()
{
    const auto groupRows = makeGroups();
    ClientDataSet &groups = *groupRows;
    DataSource groupSource(&groups);
    GridFixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.grid));
    f.grid.setEditInPlace(true);
    f.grid.setColumnDelegate(QStringLiteral("GRP"), new widgets::DBGridLookupDelegate(
                                                        &groupSource, QStringLiteral("GRP"),
                                                        {QStringLiteral("GRP"), QStringLiteral("TITLE")}, &f.grid));
    f.ds->locate(QStringLiteral("NAME"), QStringLiteral("Aster"));   // group 2
    f.grid.setCurrentIndex(f.cell(f.ds->viewRow(), QStringLiteral("GRP")));
    f.grid.setFocus();
    QTest::keyClick(&f.grid, Qt::Key_F2);
    auto *combo = qobject_cast<QComboBox *>(f.grid.indexWidget(f.grid.currentIndex()));
    QVERIFY(combo);
    QCOMPARE(combo->currentIndex(), 1);
    QCOMPARE(combo->model()->columnCount(), 2);

    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(f.ds->fieldByName(QStringLiteral("GRP"))->asInteger(), 3);
    QCOMPARE(groups.recNo(), 1);   // the lookup dataset was only read

    // Typed, however slowly, the keys together name the entry; a key that
    // leaves no entry named is refused rather than starting another search.
    QTest::keyClick(combo, Qt::Key_1);
    QTest::qWait(QApplication::keyboardInputInterval() + 100);
    QTest::keyClick(combo, Qt::Key_2);
    QCOMPARE(combo->currentText(), QStringLiteral("1"));
    QTest::keyClick(combo, Qt::Key_Return);
    QTRY_COMPARE(f.ds->fieldByName(QStringLiteral("GRP"))->asInteger(), 1);
}

void DBGridTest::keyboardInsertAndConfirmedDelete()
{
    GridFixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.grid));
    QStringList asked;
    bool answer = false;
    f.grid.confirm = [&](QWidget *, const QString &question) {
        asked << question;
        return answer;
    };
    f.grid.setFocus();
    QTest::keyClick(&f.grid, Qt::Key_Insert);
    QCOMPARE(f.ds->state(), dataset::dsBrowse);   // a read-only grid inserts nothing

    f.grid.setEditInPlace(true);
    QTest::keyClick(&f.grid, Qt::Key_Insert);
    QCOMPARE(f.ds->state(), dataset::dsInsert);
    QCOMPARE(f.grid.model()->rowCount(), 9);
    QTest::keyClick(&f.grid, Qt::Key_Escape);
    QCOMPARE(f.grid.model()->rowCount(), 8);

    f.ds->locate(QStringLiteral("NAME"), QStringLiteral("Hosta"));
    QTest::keyClick(&f.grid, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(asked, QStringList{QStringLiteral("Delete record?")});
    QCOMPARE(f.ds->recordCount(), 8);
    answer = true;
    QTest::keyClick(&f.grid, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(f.ds->recordCount(), 7);
    QVERIFY(!column(*f.grid.model(), f.nameColumn()).contains(QStringLiteral("Hosta")));
}

void DBGridTest::openEditorWritesOnlyIntoItsRecord_data()
{
    QTest::addColumn<QString>("kind");   // the cell editor: text, mask, date (by key or wheel), pick list, lookup
    // "post": the navigator's Post is clicked (it takes no focus, so the
    // editor stays open); "read": code reads the rows with the controls
    // disabled, as a write-back does; "moved": code moved the dataset to
    // another record, controls disabled, before the change was made.
    QTest::addColumn<QString>("then");
    for (const char *kind : {"text", "mask", "date", "date by wheel", "pick list", "lookup"})
        for (const char *then : {"post", "read", "moved"})
            QTest::addRow("%s, %s", kind, then) << QString::fromLatin1(kind) << QString::fromLatin1(then);
}

// A change made in a cell editor that is still open reaches the record the
// editor was opened on before the dataset posts or its rows are read, and
// never another record.
void DBGridTest::openEditorWritesOnlyIntoItsRecord()
{
    QFETCH(QString, kind);
    QFETCH(QString, then);
    const auto groups = makeGroups();
    DataSource groupSource(groups.get());
    GridFixture f;
    widgets::DBNavigator navigator;
    navigator.setDataSource(&f.source);
    navigator.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.grid));
    f.grid.setEditInPlace(true);
    f.grid.setColumnFields({QStringLiteral("NAME"), QStringLiteral("GRP"), QStringLiteral("PLANTED")});
    QString field = QStringLiteral("NAME");
    if (kind == QLatin1String("mask")) {
        field = QStringLiteral("GRP");
        f.grid.setColumnPictureMask(field, QStringLiteral("#[#][#]"));
    } else if (kind.startsWith(QLatin1String("date"))) {
        field = QStringLiteral("PLANTED");
    } else if (kind == QLatin1String("pick list")) {
        f.grid.setColumnPickList(field, {"Tulip", "Yarrow", "Zinnia"});
    } else if (kind == QLatin1String("lookup")) {
        field = QStringLiteral("GRP");
        f.grid.setColumnDelegate(field, new widgets::DBGridLookupDelegate(&groupSource, field,
                                                                          {field, QStringLiteral("TITLE")}, &f.grid));
    }
    const auto valuesOf = [&](const QString &name) {
        const QVariant found = f.ds->lookup(QStringLiteral("NAME"), {name}, QStringLiteral("NAME;GRP;PLANTED"));
        return found.toList();
    };
    const QVariantList fern = valuesOf(QStringLiteral("Fern"));
    const QVariantList iris = valuesOf(QStringLiteral("Iris"));

    f.ds->locate(QStringLiteral("NAME"), QStringLiteral("Fern"));
    f.grid.setCurrentIndex(f.cell(f.ds->viewRow(), field));
    f.grid.setFocus();
    QTest::keyClick(&f.grid, Qt::Key_F2);
    QWidget *editor = f.grid.indexWidget(f.grid.currentIndex());
    QVERIFY(editor);
    const auto change = [&] {
        // What the editor holds afterwards, as the field stores it.
        if (auto *line = qobject_cast<QLineEdit *>(editor)) {
            QTest::keyClicks(line, kind == QLatin1String("mask") ? QStringLiteral("2x7") : QStringLiteral("Zinnia"));
            return kind == QLatin1String("mask") ? QVariant(27) : QVariant(QStringLiteral("Zinnia"));
        }
        if (auto *date = qobject_cast<QDateEdit *>(editor)) {
            if (kind == QLatin1String("date")) {
                QTest::keyClick(date, Qt::Key_Up);
            } else {
                const QPointF centre = QRectF(date->rect()).center();
                QWheelEvent wheel(centre, date->mapToGlobal(centre), {}, {0, 120}, Qt::NoButton, Qt::NoModifier,
                                  Qt::NoScrollPhase, false);
                QApplication::sendEvent(date, &wheel);
            }
            return QVariant(date->date());
        }
        auto *combo = qobject_cast<QComboBox *>(editor);
        QTest::keyClick(combo, Qt::Key_Down);
        // A lookup shows the chosen row's key.
        return kind == QLatin1String("lookup") ? QVariant(combo->currentText().toInt())
                                               : QVariant(combo->currentText());
    };

    if (then == QLatin1String("moved")) {
        f.ds->disableControls();
        f.ds->locate(QStringLiteral("NAME"), QStringLiteral("Iris"));
        f.ds->edit();
        change();
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();   // the view commits from its event queue
        QCOMPARE(f.currentName(), QStringLiteral("Iris"));
        QCOMPARE(f.ds->state(), dataset::dsEdit);
        f.ds->post();
        f.ds->enableControls();
        QCOMPARE(valuesOf(QStringLiteral("Fern")), fern);
        QCOMPARE(valuesOf(QStringLiteral("Iris")), iris);
        return;
    }
    const QVariant changed = change();
    QVERIFY(f.grid.indexWidget(f.grid.currentIndex()));   // still open
    if (then == QLatin1String("post")) {
        QTest::mouseClick(navigator.button(widgets::DBNavigator::Post), Qt::LeftButton);
    } else {
        f.ds->disableControls();
        f.ds->first();
        f.ds->enableControls();
    }
    QCOMPARE(f.ds->state(), dataset::dsBrowse);
    QVariantList expected = fern;
    expected[QStringList{"NAME", "GRP", "PLANTED"}.indexOf(field)] = changed;
    QCOMPARE(valuesOf(expected.at(0).toString()), expected);
}

void DBGridTest::typedIntoNewRowSurvivesTab_data()
{
    QTest::addColumn<QString>("current");
    QTest::newRow("first row current") << QStringLiteral("Aster");
    QTest::newRow("later row current") << QStringLiteral("Iris");
}

// The navigator's Insert puts a new row above the current one; what the
// user types into its first cell must still be there after Tab.
void DBGridTest::typedIntoNewRowSurvivesTab()
{
    QFETCH(QString, current);
    GridFixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.grid));
    f.grid.setEditInPlace(true);
    f.grid.setColumnFields({QStringLiteral("GRP"), QStringLiteral("NAME")});
    f.ds->setIndexName(QStringLiteral("IX_GRP_NAME"));
    f.ds->locate(QStringLiteral("NAME"), current);
    f.grid.setCurrentIndex(f.cell(f.ds->viewRow(), QStringLiteral("GRP")));
    f.grid.setFocus();
    f.ds->insert();
    QTest::keyClicks(&f.grid, QStringLiteral("7"));
    auto *editor = qobject_cast<QLineEdit *>(f.grid.indexWidget(f.grid.currentIndex()));
    QVERIFY(editor);
    QTest::keyClicks(editor, QStringLiteral("2"));
    QTest::keyClick(editor, Qt::Key_Tab);
    QCOMPARE(f.ds->state(), dataset::dsInsert);
    QTRY_COMPARE(f.ds->fieldByName(QStringLiteral("GRP"))->asInteger(), 72);
    QCOMPARE(f.cell(f.ds->viewRow(), QStringLiteral("GRP")).data().toString(), QStringLiteral("72"));
}

// A value the field refuses ("abc" for a number) is reported and stays in
// its editor; it must not leave the grid deaf to every later edit.
void DBGridTest::refusedValueLeavesLaterEditsWritten()
{
    GridFixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.grid));
    f.grid.setEditInPlace(true);
    f.grid.setColumnFields({QStringLiteral("GRP"), QStringLiteral("NAME")});
    f.ds->locate(QStringLiteral("NAME"), QStringLiteral("Iris"));
    f.grid.setCurrentIndex(f.cell(f.ds->viewRow(), QStringLiteral("GRP")));
    f.grid.setFocus();
    const auto typeAndTab = [&](const QString &text) {
        QTest::keyClicks(&f.grid, text.left(1));
        auto *editor = qobject_cast<QLineEdit *>(f.grid.indexWidget(f.grid.currentIndex()));
        QVERIFY(editor);
        QTest::keyClicks(editor, text.mid(1));
        QTest::keyClick(editor, Qt::Key_Tab);
    };
    testsupport::ReportedErrors reported;
    typeAndTab(QStringLiteral("abc"));
    QCOMPARE(reported.take().size(), 1);
    // The report of the refusal, a window of its own, takes the activation;
    // it is not reported again, and when the report is gone the editor is
    // still open on the cell with the refused text.
    {
        QWidget report;
        report.show();
        report.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&report));
    }
    f.grid.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.grid));
    QCOMPARE(reported.messages(), QStringList());
    auto *editor = qobject_cast<QLineEdit *>(f.grid.indexWidget(f.cell(f.ds->viewRow(), QStringLiteral("GRP"))));
    QVERIFY(editor);
    QCOMPARE(editor->text(), QStringLiteral("abc"));
    QTest::keyClick(&f.grid, Qt::Key_Escape);
    QCOMPARE(f.ds->state(), dataset::dsBrowse);
    QCOMPARE(f.ds->fieldByName(QStringLiteral("GRP"))->asInteger(), 3);

    // A new row afterwards takes what is typed into it.
    f.ds->insert();
    f.grid.setCurrentIndex(f.cell(f.ds->viewRow(), QStringLiteral("GRP")));
    typeAndTab(QStringLiteral("15"));
    QCOMPARE(f.ds->state(), dataset::dsInsert);
    QTRY_COMPARE(f.ds->fieldByName(QStringLiteral("GRP"))->asInteger(), 15);
}

// Letters typed into a number column: the user reads the column's title in
// the message, not the database's field name, and reads it once. The box
// that shows it takes the focus from the editor; that must not commit the
// refused text again (a second box) nor close the editor on it.
void DBGridTest::refusedValueIsReportedOnceByTheColumnTitle()
{
    GridFixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.grid));
    f.grid.setEditInPlace(true);
    f.grid.setColumnFields({QStringLiteral("GRP"), QStringLiteral("NAME")});
    f.ds->fieldByName(QStringLiteral("GRP"))->setDisplayLabel(QStringLiteral("Group"));
    f.ds->locate(QStringLiteral("NAME"), QStringLiteral("Iris"));
    const QModelIndex cell = f.cell(f.ds->viewRow(), QStringLiteral("GRP"));
    f.grid.setCurrentIndex(cell);
    f.grid.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.grid));
    f.grid.setFocus();
    QTest::keyClicks(&f.grid, QStringLiteral("a"));
    auto *editor = qobject_cast<QLineEdit *>(f.grid.indexWidget(cell));
    QVERIFY(editor);
    QTest::keyClicks(editor, QStringLiteral("bc"));
    testsupport::ReportedErrors reported;
    QTest::keyClick(editor, Qt::Key_Tab);
    QCOMPARE(reported.take(), QStringList{"'abc' is not a valid integer value for field 'Group'"});

    // The message box comes up over the grid; its focus change is sent
    // here, where a second refusal can be caught.
    QWidget box;
    box.setWindowModality(Qt::ApplicationModal);
    box.setAttribute(Qt::WA_ShowWithoutActivating);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(editor, &out);
    QCOMPARE(reported.messages(), QStringList());
    box.close();
    QCOMPARE(f.grid.indexWidget(cell), editor);
    QCOMPARE(editor->text(), QStringLiteral("abc"));
    QTest::keyClick(editor, Qt::Key_Escape);
    QTest::keyClick(&f.grid, Qt::Key_Escape);
    QCOMPARE(f.ds->state(), dataset::dsBrowse);
    QCOMPARE(f.ds->fieldByName(QStringLiteral("GRP"))->asInteger(), 3);
}

void DBGridTest::dateCellOpenedByMouseTakesATypedDate_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("stored");
    QTest::newRow("with separators") << QStringLiteral("20/03/2026") << QDate(2026, 3, 20);
    QTest::newRow("digits only") << QStringLiteral("20032026") << QDate(2026, 3, 20);
}

// A user clicks into a date cell and types the whole date: the editor must
// start at the first part wherever the click left its cursor, or the digits
// land in the year and are refused without a word.
void DBGridTest::dateCellOpenedByMouseTakesATypedDate()
{
    QFETCH(QString, typed);
    QFETCH(QDate, stored);
    GridFixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.grid));
    f.grid.setEditInPlace(true);
    f.grid.setColumnFields({QStringLiteral("NAME"), QStringLiteral("PLANTED")});
    auto *planted = f.ds->fieldByName(QStringLiteral("PLANTED"));
    planted->setVisible(true);
    planted->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    f.ds->locate(QStringLiteral("NAME"), QStringLiteral("Iris"));
    const QModelIndex cell = f.cell(f.ds->viewRow(), QStringLiteral("PLANTED"));
    const QRect rect = f.grid.visualRect(cell);
    QTest::mouseClick(f.grid.viewport(), Qt::LeftButton, {}, rect.center());
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QTest::mouseClick(f.grid.viewport(), Qt::LeftButton, {}, rect.center());
    QDateEdit *date = nullptr;
    QTRY_VERIFY((date = qobject_cast<QDateEdit *>(f.grid.indexWidget(f.grid.currentIndex()))));
    QTRY_VERIFY(date->hasFocus());
    // A further click puts the cursor where it lands, here in the month.
    QTest::mouseClick(date->findChild<QLineEdit *>(), Qt::LeftButton, {}, date->rect().center());
    QTest::keyClicks(date, typed);
    QTest::keyClick(date, Qt::Key_Return);
    QTRY_COMPARE(planted->value().toDate(), stored);
    QCOMPARE(f.currentName(), QStringLiteral("Iris"));
}

void DBGridTest::keysTypedRightAfterAClickAllArrive_data()
{
    QTest::addColumn<bool>("currentCell");   // the click lands on the current cell
    QTest::addColumn<int>("pause");          // ms between the click and the typing
    QTest::newRow("another cell, at once") << false << 0;
    QTest::newRow("the current cell, at once") << true << 0;
    QTest::newRow("the current cell, a little later") << true << 200;
}

// A user clicks a row and types its new name at once: every key reaches
// the cell, however soon after the click it is typed and however long the
// editor then stays open.
void DBGridTest::keysTypedRightAfterAClickAllArrive()
{
    QFETCH(bool, currentCell);
    QFETCH(int, pause);
    GridFixture f;
    f.grid.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.grid));
    f.grid.setEditInPlace(true);
    f.ds->locate(QStringLiteral("NAME"), currentCell ? QStringLiteral("Iris") : QStringLiteral("Daisy"));
    f.ds->locate(QStringLiteral("NAME"), QStringLiteral("Iris"));
    const int row = f.ds->viewRow();
    if (!currentCell)
        f.ds->locate(QStringLiteral("NAME"), QStringLiteral("Daisy"));
    f.grid.setFocus();
    const QRect rect = f.grid.visualRect(f.cell(row, QStringLiteral("NAME")));
    QTest::mouseClick(f.grid.viewport(), Qt::LeftButton, {}, rect.center());
    QTest::qWait(pause);
    for (const QChar c : QStringLiteral("Zinnia")) {
        QWidget *target = QApplication::focusWidget();
        QVERIFY(target);
        QTest::keyClick(target, c.toLatin1());
    }
    QTest::qWait(QApplication::doubleClickInterval() + 200);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_COMPARE(f.currentName(), QStringLiteral("Zinnia"));
}

void DBGridTest::editorGoesWithTheRowsItWasOpenedOn_data()
{
    QTest::addColumn<bool>("pickList");   // the column has an editor of its own
    QTest::newRow("default editor") << false;
    QTest::newRow("column editor") << true;
}

// The rows start again (another order) while a cell editor has the focus:
// the editor goes with them, nothing is written from it, and the view is
// never asked to take data or close an editor it no longer knows.
void DBGridTest::editorGoesWithTheRowsItWasOpenedOn()
{
    QFETCH(bool, pickList);
    QTest::failOnWarning(QRegularExpression(QStringLiteral("does not belong to this view")));
    GridFixture f;
    QVERIFY(ShowEditable(f, pickList));
    f.ds->locate(QStringLiteral("NAME"), QStringLiteral("Iris"));
    f.grid.setCurrentIndex(f.cell(f.ds->viewRow(), QStringLiteral("NAME")));
    f.grid.setFocus();
    QTest::keyClick(&f.grid, Qt::Key_F2);
    QPointer<QWidget> editor = f.grid.indexWidget(f.grid.currentIndex());
    QVERIFY(editor);
    QTRY_VERIFY(editor->hasFocus());
    f.ds->setIndexName(QStringLiteral("IX_GRP_NAME"));
    QTRY_VERIFY(!editor);
    QCOMPARE(f.currentName(), QStringLiteral("Iris"));
}

void DBGridTest::enterAndAClickAtOnceWriteTheEntryOnce_data()
{
    editorGoesWithTheRowsItWasOpenedOn_data();
}

// Enter ends an entry through a call the editor's delegate queues; a click
// on another cell before that call arrives ends it at once. The entry is
// written, and the late call for an editor already gone is not heard.
void DBGridTest::enterAndAClickAtOnceWriteTheEntryOnce()
{
    QFETCH(bool, pickList);
    QTest::failOnWarning(QRegularExpression(QStringLiteral("does not belong to this view")));
    GridFixture f;
    QVERIFY(ShowEditable(f, pickList));
    const QModelIndex cell = f.cell(1, QStringLiteral("NAME"));
    QTest::mouseClick(f.grid.viewport(), Qt::LeftButton, {}, f.grid.visualRect(cell).center());
    const QVariant key = f.ds->fieldByName(QStringLiteral("ID"))->value();
    const QString clicked = f.cell(3, QStringLiteral("NAME")).data().toString();
    for (const char letter : {'F', 'e', 'r', 'n'})   // the first key opens the editor
        QTest::keyClick(QApplication::focusWidget(), letter);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::mouseClick(f.grid.viewport(), Qt::LeftButton, {},
                      f.grid.visualRect(f.cell(3, QStringLiteral("NAME"))).center());
    QCoreApplication::processEvents();
    QCOMPARE(f.currentName(), clicked);
    QVERIFY(f.ds->locate(QStringLiteral("ID"), key));
    QCOMPARE(f.currentName(), QStringLiteral("Fern"));
}

void DBGridTest::selectedBookmarksFollowTheSelection()
{
    GridFixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.grid));
    f.grid.setMultiSelect(true);
    QTest::mouseClick(f.grid.viewport(), Qt::LeftButton, {}, f.grid.visualRect(f.cell(1, "NAME")).center());
    QTest::mouseClick(f.grid.viewport(), Qt::LeftButton, Qt::ControlModifier,
                      f.grid.visualRect(f.cell(5, "NAME")).center());
    QCOMPARE(f.grid.selectedRows(), (QList<int>{1, 5}));
    const int current = f.ds->viewRow();

    const QVector<dataset::Bookmark> marks = f.grid.selectedBookmarks();
    QCOMPARE(marks.size(), 2);
    QCOMPARE(f.ds->viewRow(), current);
    QCOMPARE(f.grid.selectedRows(), (QList<int>{1, 5}));
    f.ds->gotoBookmark(marks[0]);
    QCOMPARE(f.currentName(), QStringLiteral("Basil"));
    f.ds->gotoBookmark(marks[1]);
    QCOMPARE(f.currentName(), QStringLiteral("Hosta"));

    f.grid.clearRowSelection();
    QVERIFY(f.grid.selectedBookmarks().isEmpty());
    f.grid.selectAllRows();
    QCOMPARE(f.grid.selectedRows().size(), 8);
}

void DBGridTest::footerCellsStandUnderTheirColumns()
{
    std::unique_ptr<ClientDataSet> ds = makeFlowers();
    DataSource source;
    source.setDataSet(ds.get());
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *grid = new DBGrid(&window);
    grid->setDataSource(&source);
    auto *footer = new widgets::DBGridFooter(grid, &window);
    layout->addWidget(grid);
    layout->addWidget(footer);
    window.resize(300, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    footer->setText(QStringLiteral("name"), QStringLiteral("8 flowers"));
    QCOMPARE(footer->text(QStringLiteral("NAME")), QStringLiteral("8 flowers"));
    // The cell and the column's title: left edges in the window, widths.
    const auto placesOf = [&](const QString &field) {
        const QHeaderView *titles = grid->horizontalHeader();
        const int column = grid->columnOfField(field);
        const QRect cell = footer->cellRect(field);
        return QList<int>{footer->mapTo(&window, cell.topLeft()).x(), cell.width(),
                          titles->viewport()->mapTo(&window, QPoint(titles->sectionViewportPosition(column), 0)).x(),
                          titles->sectionSize(column)};
    };
    const auto aligned = [&](const QString &field) {
        const QList<int> places = placesOf(field);
        return places.at(0) == places.at(2) && places.at(1) == places.at(3);
    };
    QVERIFY(aligned(QStringLiteral("NAME")));
    const int nameLeft = placesOf(QStringLiteral("NAME")).at(0);
    // A wider column before it moves the cell along.
    const int groupColumn = grid->columnOfField(QStringLiteral("GRP"));
    grid->setColumnWidth(groupColumn, grid->columnWidth(groupColumn) + 200);
    QVERIFY(aligned(QStringLiteral("NAME")));
    QCOMPARE(placesOf(QStringLiteral("NAME")).at(0), nameLeft + 200);
    // And so does scrolling sideways.
    QTRY_VERIFY(grid->horizontalScrollBar()->maximum() > 0);
    grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
    QVERIFY(aligned(QStringLiteral("NAME")));
    QVERIFY(placesOf(QStringLiteral("NAME")).at(0) < nameLeft + 200);
    // A field the grid does not show has no cell.
    QVERIFY(footer->cellRect(QStringLiteral("ID")).isEmpty());
}

int runDBGridTests(int argc, char **argv)
{
    DBGridTest test;
    return QTest::qExec(&test, argc, argv);
}

void DBGridTest::columnsShowTitleAndDeclaredWidth_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("displayWidth");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<bool>("titleButtons");
    QTest::addColumn<QString>("widest");   // the widest text the column must show whole

    QTest::newRow("a title longer than its values") << "Customer Id" << 2 << "" << false << "00";
    QTest::newRow("room for the title image") << "Applied Count" << 4 << "" << true << "0000";
    QTest::newRow("values of the declared width") << "Id" << 14 << "" << false << "00000000000000";
    QTest::newRow("the mask takes more than the display width")
        << "Retail" << 8 << "#[#][#][#][#][#][#][.][#][#][#][#]" << false << "9999999.9999";
    QTest::newRow("a literal in the mask") << "Code" << 1 << "##;-####" << false << "00-0000";
}

// Each column as wide as its title (with the style's margins, and the title
// image's room when titles are buttons) and as the longest value its
// display width or its mask allows.
void DBGridTest::columnsShowTitleAndDeclaredWidth()
{
    QFETCH(QString, title);
    QFETCH(int, displayWidth);
    QFETCH(QString, mask);
    QFETCH(bool, titleButtons);
    QFETCH(QString, widest);
    GridFixture f;
    dataset::Field *name = f.ds->fieldByName(QStringLiteral("NAME"));
    name->setDisplayLabel(title);
    name->setDisplayWidth(displayWidth);
    f.grid.setColumnFields({QStringLiteral("NAME")});
    f.grid.setTitleButtons(titleButtons);
    f.grid.setColumnPictureMask(QStringLiteral("NAME"), mask);
    if (titleButtons) {
        QPixmap image(16, 16);
        image.fill(Qt::blue);
        f.grid.setTitleImages({QIcon(image)});
        f.grid.setTitleImage(QStringLiteral("NAME"), 0);
    }
    QVERIFY(QTest::qWaitForWindowExposed(&f.grid));
    QStringList faults;
    testsupport::visiblecontent::CheckGrid(f.grid, f.grid, faults);
    QCOMPARE(faults, QStringList());
    const int margin = f.grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &f.grid) + 1;
    QVERIFY(f.grid.fontMetrics().horizontalAdvance(widest) + 2 * margin <= f.grid.columnWidth(0));
}

// A grid too narrow for its columns: the first column stays at the left
// while the others scroll; a click on it moves to its row, and the cursor
// moved into it shows the grid from its start. Where the room beside it
// cannot hold another column whole, every column scrolls instead.
void DBGridTest::fixedColumnsStayInSight()
{
    GridFixture f;
    f.ds->fieldByName(QStringLiteral("NAME"))->setDisplayWidth(60);
    f.ds->fieldByName(QStringLiteral("PLANTED"))->setVisible(true);
    f.grid.setEditInPlace(true);
    f.grid.setFixedColumns(1);
    f.grid.resize(200, 200);
    QVERIFY(QTest::qWaitForWindowExposed(&f.grid));
    QCoreApplication::processEvents();
    auto *fixed = f.grid.findChild<QTableView *>(QStringLiteral("FixedColumns"));
    QVERIFY(fixed);
    QScrollBar *sideways = f.grid.horizontalScrollBar();
    QVERIFY(sideways->isVisible() && sideways->maximum() > 0);
    QVERIFY(f.grid.columnWidth(0) + f.grid.columnWidth(1) > f.grid.viewport()->width());
    sideways->setValue(sideways->maximum());
    QCoreApplication::processEvents();
    QVERIFY(!fixed->isVisible());
    QStringList faults;
    testsupport::visiblecontent::CheckGrid(f.grid, f.grid, faults);
    QCOMPARE(faults, QStringList());

    f.grid.resize(f.grid.scrollingWidth() + f.grid.columnWidth(0), 200);
    QCoreApplication::processEvents();
    QVERIFY(sideways->isVisible() && sideways->maximum() > 0);

    sideways->setValue(sideways->maximum());
    QCoreApplication::processEvents();
    QVERIFY(fixed->isVisible());
    QCOMPARE(fixed->x(), f.grid.viewport()->x());
    QCOMPARE(fixed->width(), f.grid.columnWidth(0));
    QVERIFY(fixed->isColumnHidden(1));
    QCOMPARE(fixed->model()->index(3, 0).data(), f.grid.model()->index(3, 0).data());

    const QModelIndex group = fixed->model()->index(3, 0);
    QTest::mouseClick(fixed->viewport(), Qt::LeftButton, {}, fixed->visualRect(group).center());
    QCOMPARE(f.ds->viewRow(), 3);
    QCOMPARE(f.grid.currentIndex(), f.grid.model()->index(3, 0));
    QVERIFY(f.grid.hasFocus() || !QApplication::focusWidget());

    f.grid.setCurrentIndex(f.cell(3, QStringLiteral("NAME")));
    sideways->setValue(sideways->maximum());
    QTest::keyClick(&f.grid, Qt::Key_Left);
    QCOMPARE(f.grid.currentIndex().column(), 0);
    QCOMPARE(sideways->value(), sideways->minimum());

    // An entry is the grid's own: the fixed columns share its delegates,
    // never its editors.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("editor that does not belong to this view")));
    f.grid.setCurrentIndex(f.cell(3, QStringLiteral("NAME")));
    f.grid.setFocus();
    QTest::keyClicks(&f.grid, QStringLiteral("Z"));
    auto *editor = qobject_cast<QLineEdit *>(f.grid.indexWidget(f.grid.currentIndex()));
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_Tab);
    QTRY_COMPARE(f.ds->fieldByName(QStringLiteral("NAME"))->asString(), QStringLiteral("Z"));
}

// The navigator's Post runs under the busy cursor, and a message in the
// middle of it shows the ordinary one; afterwards the cursor is as before.
void DBGridTest::navigatorPostShowsTheBusyCursor()
{
    auto ds = makeFlowers();
    DataSource source(ds.get());
    widgets::DBNavigator navigator;
    navigator.setDataSource(&source);
    navigator.show();
    QVERIFY(QTest::qWaitForWindowExposed(&navigator));
    bool busyWhilePosting = false;
    Qt::CursorShape duringMessage = Qt::BlankCursor;
    ds->beforePost = [&](ClientDataSet &) {
        busyWhilePosting = widgets::BusyCursor::active();
        widgets::BusyCursor::Pause message;
        duringMessage = QGuiApplication::overrideCursor() ? QGuiApplication::overrideCursor()->shape()
                                                          : Qt::BlankCursor;
    };
    ds->edit();
    ds->fieldByName(QStringLiteral("NAME"))->setAsString(QStringLiteral("Yarrow"));
    QTest::mouseClick(navigator.button(widgets::DBNavigator::Post), Qt::LeftButton);
    QCOMPARE(ds->state(), dataset::dsBrowse);
    QVERIFY(busyWhilePosting);
    QCOMPARE(duringMessage, Qt::ArrowCursor);
    QVERIFY(!widgets::BusyCursor::active());
    QVERIFY(!QGuiApplication::overrideCursor());
}

#include "tst_dbgrid.moc"

#include "widgetstests.h"

#include "platform/core/exception.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/datasource.h"
#include "platform/widgets/dbgrid.h"
#include "platform/widgets/dbgridlookupdelegate.h"
#include "platform/widgets/dbgridmodel.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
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
        ds->post();
    }
    ds->fieldByName(QStringLiteral("ID"))->setVisible(false);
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

} // namespace

class DBGridTest : public QObject {
    Q_OBJECT
private slots:
    void rowsFollowIndexRangeAndFilter_data();
    void rowsFollowIndexRangeAndFilter();
    void insertedRowAppearsAndGoes();
    void currentRowInStepBothWays();
    void clickWhileInsertingPostsAndGoesToTheClickedRecord();
    void refusedPostKeepsTheGridOnTheRecord();
    void readOnlyUnlessEditingInPlace();
    void pickListWritesTheChoice();
    void lookupWritesTheChosenKey();
    void keyboardInsertAndConfirmedDelete();
    void selectedBookmarksFollowTheSelection();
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

void DBGridTest::refusedPostKeepsTheGridOnTheRecord()
{
    GridFixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.grid));
    f.ds->addIndex(QStringLiteral("IX_ID"), QStringLiteral("ID"), dataset::ixUnique);
    f.ds->locate(QStringLiteral("NAME"), QStringLiteral("Fern"));
    f.ds->edit();
    f.ds->fieldByName(QStringLiteral("ID"))->setAsInteger(2);   // Aster's
    QVERIFY_THROWS_EXCEPTION(core::Exception, f.grid.setCurrentIndex(f.cell(6, QStringLiteral("NAME"))));
    QCOMPARE(f.ds->state(), dataset::dsEdit);
    QCOMPARE(f.currentName(), QStringLiteral("Fern"));
    QCOMPARE(f.grid.currentIndex().row(), f.ds->viewRow());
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
    ClientDataSet groups(QStringLiteral("Groups"));
    groups.fieldDefs().add(QStringLiteral("GRP"), FieldType::Integer);
    groups.fieldDefs().add(QStringLiteral("TITLE"), FieldType::String, 20);
    groups.createDataSet();
    for (const auto &[key, title] : {std::pair{1, "Herbs"}, {2, "Perennials"}, {3, "Bulbs"}}) {
        groups.append();
        groups.fieldByName(QStringLiteral("GRP"))->setAsInteger(key);
        groups.fieldByName(QStringLiteral("TITLE"))->setAsString(QString::fromLatin1(title));
        groups.post();
    }
    groups.first();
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

int runDBGridTests(int argc, char **argv)
{
    DBGridTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dbgrid.moc"

/*
 * Checks which rows an in-memory dataset shows and adds up once a master link, an index range or a
 * filter narrows it. Each test builds its own small table from literal text rows, changes one
 * setting or posts a row, and compares a column joined by commas with the expected text, so one
 * comparison covers both membership and order. Aggregates are read back after the same steps,
 * because they must follow the visible posted rows. Most steps build on the state left by the step
 * before, so the order within a test matters. The last test combines a stored calculated field,
 * several indexes, a sum and a second cursor.
 */
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/databaseerror.h"
#include "platform/dataset/datasource.h"

#include "support_literaltable.h"

#include <QtTest>

using namespace dataset;
using testsupport::columnText;

namespace {

// Amounts are built from decimal text, so an expected value such as 1.25 never passes through a
// binary floating-point number.
core::Currency money(const char *text)
{
    core::Currency c;
    core::Currency::fromString(QString::fromLatin1(text), &c);
    return c;
}

// Turns an aggregate's value into text for comparison. The name must belong to an existing
// aggregate, because the result of the lookup is used without a check.
QString agg(ClientDataSet &ds, const QString &name)
{
    // An invalid variant means there is no value, which the tests must tell apart from a sum of
    // zero, so it gets the word NULL.
    const QVariant v = ds.findAggregate(name)->value();
    if (!v.isValid())
        return QStringLiteral("NULL");
    // Currency is a user type, which QVariant has no built-in text form for, so it is unpacked and
    // formatted by its own toString.
    if (v.typeId() == QMetaType::fromType<core::Currency>().id())
        return v.value<core::Currency>().toString();
    return v.toString();
}

// Three master rows and five detail rows linked on MID. Master 1 has two lines, master 2 has
// three, one of them with a NULL amount (written ~), and master 3 has none. The detail rows are
// listed out of order, so a result in LINE order proves that the index was used.
struct MasterDetail {
    std::unique_ptr<ClientDataSet> master = testsupport::literalTable(
        QStringLiteral("MID:I;NAME:S10"), {QStringLiteral("1|one"), QStringLiteral("2|two"), QStringLiteral("3|three")},
        QStringLiteral("M"));
    std::unique_ptr<ClientDataSet> detail = testsupport::literalTable(
        QStringLiteral("MID:I;LINE:I;AMT:C"),
        {QStringLiteral("2|1|5"), QStringLiteral("1|2|2.5"), QStringLiteral("1|1|1.25"), QStringLiteral("2|2|~"),
         QStringLiteral("2|3|0.75")},
        QStringLiteral("D"));
    // Members are initialised in the order they are declared, so master has to stand above this
    // line for the pointer to be set.
    DataSource masterSource{master.get()};

    MasterDetail()
    {
        // The index begins with the link field, so one master's details lie next to each other,
        // sorted by LINE within the group.
        detail->setIndexFieldNames(QStringLiteral("MID;LINE"));
        detail->setMasterFields(QStringLiteral("MID"));
        detail->setMasterSource(&masterSource);
    }
};

} // namespace

class TestRanges : public QObject {
    Q_OBJECT

private slots:
    void detailFollowsMaster();
    void detailLoopsStayInsideTheRange();
    void detailLinkRemovedAndRestored();
    void detailOnAnIndexNotLedByTheLink();
    void setRange();
    void filters_data();
    void filters();
    void filterErrors();
    void aggregatesFollowRangeAndPosts();
    void aggregateKinds();
    void aggregatesSwitchedOff();
    void orderLinesWithInternalCalculation();
};

// Walks the master through a key with two, three and no details, and expects the detail to follow
// without being told to refresh.
void TestRanges::detailFollowsMaster()
{
    MasterDetail md;
    QCOMPARE(columnText(*md.detail, QStringLiteral("LINE")), QStringLiteral("1,2"));
    md.master->next();
    QCOMPARE(columnText(*md.detail, QStringLiteral("LINE")), QStringLiteral("1,2,3"));
    // After the master moves, the detail stands on the first row of its new range.
    QCOMPARE(md.detail->recNo(), 1);
    md.master->next();
    QVERIFY(md.detail->isEmpty());
    // An empty range reports both ends at once, so loops that run to either end stop immediately.
    QVERIFY(md.detail->eof() && md.detail->bof());

    // A new detail row takes the link value from the master's current row.
    md.detail->append();
    QCOMPARE(md.detail->fieldByName(QStringLiteral("MID"))->asInteger(), 3);
    // Filling in the link value does not count as a change by the user, so the new row still reads
    // as unmodified.
    QVERIFY(!md.detail->isModified());
    md.detail->fieldByName(QStringLiteral("LINE"))->setAsInteger(1);
    md.detail->post();
    QCOMPARE(md.detail->recordCount(), 1);

    // Changing the master's key while editing moves the detail along.
    md.master->first();
    // The master's new key takes effect while it is still being edited: with MID set to 2 the
    // detail shows 1,2,3 before any post, and cancel brings back the two lines of master 1.
    md.master->edit();
    md.master->fieldByName(QStringLiteral("MID"))->setAsInteger(2);
    QCOMPARE(columnText(*md.detail, QStringLiteral("LINE")), QStringLiteral("1,2,3"));
    md.master->cancel();
    QCOMPARE(columnText(*md.detail, QStringLiteral("LINE")), QStringLiteral("1,2"));
}

void TestRanges::detailLoopsStayInsideTheRange()
{
    // The cascade pattern: last, then delete until empty, removes only the
    // current master's rows.
    MasterDetail md;
    md.master->next();
    // Each delete shrinks the range by one row, so the loop ends after the three lines of master
    // 2. If the range leaked, it would go on into the lines of master 1.
    md.detail->last();
    while (!md.detail->isEmpty())
        md.detail->deleteRecord();
    md.master->first();
    QCOMPARE(md.detail->recordCount(), 2);
    // Without a master source the whole table is visible again, which shows that the two rows of
    // master 1 are all that is left.
    md.detail->setMasterSource(nullptr);
    QCOMPARE(columnText(*md.detail, QStringLiteral("MID")), QStringLiteral("1,1"));
    // Three deletes make three logged changes; the five rows the table started with do not count
    // as changes.
    QCOMPARE(md.detail->changeCount(), 3);
}

void TestRanges::detailLinkRemovedAndRestored()
{
    MasterDetail md;
    md.master->next();
    // Taking the source away lifts the restriction, although the master fields stay set; that is
    // why putting the source back is enough to restore the range.
    md.detail->setMasterSource(nullptr);
    QCOMPARE(md.detail->recordCount(), 5);
    md.detail->setMasterSource(&md.masterSource);
    QCOMPARE(columnText(*md.detail, QStringLiteral("LINE")), QStringLiteral("1,2,3"));
    // A closed master restricts nothing; reopening it restores the range.
    md.master->close();
    QCOMPARE(md.detail->recordCount(), 5);
    // The reopened master stands on its first row, MID 1, so two details are visible and not the
    // three seen before it was closed.
    md.master->open();
    QCOMPARE(md.detail->recordCount(), 2);
    // An empty master shows no detail rows.
    md.master->emptyDataSet();
    QCOMPARE(md.detail->recordCount(), 0);
}

// The selected index sorts by amount, so the rows of one master need not lie together. The link
// must still pick the right rows, and the index must still set their order.
void TestRanges::detailOnAnIndexNotLedByTheLink()
{
    MasterDetail md;
    md.detail->addIndex(QStringLiteral("BYAMT"), QStringLiteral("AMT"), ixDescending);
    // The link is cleared before the index is switched and set again afterwards, so all five rows
    // can be seen under the new index in between.
    md.detail->setMasterFields(QString());
    md.detail->setIndexName(QStringLiteral("BYAMT"));
    QCOMPARE(md.detail->recordCount(), 5);
    md.detail->setMasterFields(QStringLiteral("MID"));
    md.master->next();
    // Link fields named as the master's; order by the selected index.
    QCOMPARE(columnText(*md.detail, QStringLiteral("LINE")), QStringLiteral("1,3,2"));
    md.detail->last();
    md.detail->edit();
    md.detail->fieldByName(QStringLiteral("AMT"))->setAsCurrency(money("9"));
    md.detail->post();
    QCOMPARE(columnText(*md.detail, QStringLiteral("LINE")), QStringLiteral("2,1,3"));
    QCOMPARE(md.detail->recNo(), 1);
}

void TestRanges::setRange()
{
    auto ds = testsupport::literalTable(QStringLiteral("ID:I;G:S5;N:I"),
                                        {QStringLiteral("1|a|4"), QStringLiteral("2|b|1"), QStringLiteral("3|a|9"),
                                         QStringLiteral("4|b|5"), QStringLiteral("5|c|2"), QStringLiteral("6|a|2")});
    // A range is defined on the key of the current index, so asking for one before an index is
    // chosen is an error.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, ds->setRange({1}, {2}));   // no index
    ds->setIndexFieldNames(QStringLiteral("G;N"));
    // Sorted by G and N the rows are 6 (a,2), 1 (a,4), 3 (a,9), 2 (b,1), 4 (b,5) and 5 (c,2).
    // Bounds that give G alone cover every N, so the range holds 6, 1 and 3.
    ds->setRange({QStringLiteral("a")}, {QStringLiteral("a")});
    QCOMPARE(columnText(*ds, QStringLiteral("ID")), QStringLiteral("6,1,3"));
    // Bounds are compared as whole keys and not field by field. Row 3 (a,9) is inside although 9
    // is above 4, because a comes before b; row 6 (a,2) lies below the start and row 4 (b,5) above
    // the end.
    ds->setRange({QStringLiteral("a"), 3}, {QStringLiteral("b"), 4});
    QCOMPARE(columnText(*ds, QStringLiteral("ID")), QStringLiteral("1,3,2"));
    // A row posted outside the range leaves the view; the cursor stays near its place.
    QVERIFY(ds->locate(QStringLiteral("ID"), 3));
    ds->edit();
    ds->fieldByName(QStringLiteral("G"))->setAsString(QStringLiteral("c"));
    ds->post();
    QCOMPARE(columnText(*ds, QStringLiteral("ID")), QStringLiteral("1,2"));
    // Row 3 now has the key (c,9) and is gone, so the cursor stands on row 2, which came after it.
    QCOMPARE(ds->fieldByName(QStringLiteral("ID"))->asInteger(), 2);
    // A row posted into the range appears.
    ds->append();
    ds->fieldByName(QStringLiteral("ID"))->setAsInteger(7);
    ds->fieldByName(QStringLiteral("G"))->setAsString(QStringLiteral("a"));
    ds->fieldByName(QStringLiteral("N"))->setAsInteger(8);
    ds->post();
    QCOMPARE(columnText(*ds, QStringLiteral("ID")), QStringLiteral("1,7,2"));
    // The new key (a,8) sorts between (a,4) and (b,1), and the cursor stays on the row just
    // posted.
    QCOMPARE(ds->fieldByName(QStringLiteral("ID"))->asInteger(), 7);
    ds->cancelRange();
    QCOMPARE(ds->recordCount(), 7);
    // Saving takes every row, whatever the range.
    ds->setRange({QStringLiteral("c")}, {QStringLiteral("c")});
    QCOMPARE(ds->recordCount(), 2);
    ClientDataSet all;
    all.setData(ds->data());
    QCOMPARE(all.recordCount(), 7);
}

// Each row gives a filter text, the case option and the IDs that must remain, in table order.
void TestRanges::filters_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<bool>("caseInsensitive");
    QTest::addColumn<QString>("ids");
    QTest::newRow("text with a doubled quote") << "NAME = 'O''Brien'" << false << "2";
    QTest::newRow("integer") << "N = 12" << false << "1,4";
    // Row 3 has no N. A comparison with NULL does not hold, for <> as well as for =, so the row is
    // dropped.
    QTest::newRow("not equal skips NULL") << "N <> 12" << false << "2";
    QTest::newRow("and") << "CITY = 'Rome' and N > 3" << false << "1";
    // The second name is in lower case on purpose: field names ignore case even while text values
    // do not.
    QTest::newRow("or") << "CITY = 'Rome' or city = 'Oslo'" << false << "1,2,3";
    // Row 4 has a NULL city. Both comparisons inside the brackets come out false, and not turns
    // that into true, so the row passes. In SQL's three-valued logic it would be left out.
    QTest::newRow("parentheses and not") << "not (CITY = 'Rome' or N = 5)" << false << "2,4";
    QTest::newRow("is null") << "CITY is null" << false << "4";
    QTest::newRow("is not null") << "N IS NOT NULL and CITY is not null" << false << "1,2";
    QTest::newRow("like") << "NAME like 'O%'" << false << "2";
    QTest::newRow("bracketed name") << "[NAME] = 'ann'" << false << "3";
    QTest::newRow("case-sensitive by default") << "NAME = 'ANN'" << false << "";
    QTest::newRow("case-insensitive option") << "NAME = 'ANN'" << true << "3";
    QTest::newRow("currency literal") << "PRICE >= 2.5" << false << "2,3";
    QTest::newRow("literal first") << "3 < N" << false << "1,2,4";
    QTest::newRow("empty text") << "" << false << "1,2,3,4";
}

void TestRanges::filters()
{
    QFETCH(QString, filter);
    QFETCH(bool, caseInsensitive);
    QFETCH(QString, ids);
    auto ds = testsupport::literalTable(QStringLiteral("ID:I;NAME:S20;CITY:S10;N:I;PRICE:C"),
                                        {QStringLiteral("1|Bob|Rome|12|1"), QStringLiteral("2|O'Brien|Oslo|7|2.5"),
                                         QStringLiteral("3|ann|Rome|~|3"), QStringLiteral("4|Cid|~|12|~")});
    // The text and the option are set while filtering is off, and take effect when it is switched
    // on.
    ds->setFilter(filter);
    ds->setFilterCaseInsensitive(caseInsensitive);
    ds->setFiltered(true);
    QCOMPARE(columnText(*ds, QStringLiteral("ID")), ids);
    ds->setFiltered(false);
    QCOMPARE(ds->recordCount(), 4);
}

void TestRanges::filterErrors()
{
    auto ds = testsupport::literalTable(QStringLiteral("ID:I;NAME:S20"), {QStringLiteral("1|a"), QStringLiteral("2|b")});
    // Filtering is on from the start, so a bad text has to be refused by setFilter itself. The
    // four cases are an unknown field, an unclosed quote, a missing right-hand operand and a text
    // compared with an integer field.
    ds->setFiltered(true);
    QVERIFY_THROWS_EXCEPTION(DatabaseError, ds->setFilter(QStringLiteral("NOPE = 1")));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, ds->setFilter(QStringLiteral("NAME = 'open")));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, ds->setFilter(QStringLiteral("NAME = 'a' and")));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, ds->setFilter(QStringLiteral("ID = 'x'")));
    QCOMPARE(ds->recordCount(), 2);   // a refused filter leaves the old one
    ds->setFilter(QStringLiteral("NAME = 'a'"));
    QCOMPARE(ds->recordCount(), 1);
    // A row edited out of the filter leaves the view.
    ds->edit();
    ds->fieldByName(QStringLiteral("NAME"))->setAsString(QStringLiteral("z"));
    ds->post();
    QVERIFY(ds->isEmpty());
    ds->setFiltered(false);
    // The row that left the view was only hidden: with filtering off it is back in its place with
    // the new name.
    QCOMPARE(columnText(*ds, QStringLiteral("NAME")), QStringLiteral("z,b"));
}

// Follows one sum through moves of the master, posts, cancels and deletes. Each expected figure
// builds on the one before, so a step cannot be moved or dropped without working out the later
// ones again.
void TestRanges::aggregatesFollowRangeAndPosts()
{
    MasterDetail md;
    md.detail->addAggregate(QStringLiteral("SUMAMT"), QStringLiteral("SUM(AMT)"));
    md.detail->addAggregate(QStringLiteral("ROWS"), QStringLiteral("count(*)"));
    ClientDataSet &d = *md.detail;
    // Master 1 has 2.5 and 1.25; master 2 has 5, a NULL and 0.75.
    QCOMPARE(agg(d, QStringLiteral("SUMAMT")), QStringLiteral("3.75"));
    QCOMPARE(agg(d, QStringLiteral("ROWS")), QStringLiteral("2"));
    md.master->next();
    QCOMPARE(agg(d, QStringLiteral("SUMAMT")), QStringLiteral("5.75"));   // the NULL amount adds nothing
    md.master->next();
    QCOMPARE(agg(d, QStringLiteral("SUMAMT")), QStringLiteral("NULL"));   // no rows: no value
    // A count of no rows is zero, while a sum of no rows has no value.
    QCOMPARE(agg(d, QStringLiteral("ROWS")), QStringLiteral("0"));
    md.master->prior();

    d.append();
    d.fieldByName(QStringLiteral("LINE"))->setAsInteger(4);
    d.fieldByName(QStringLiteral("AMT"))->setAsCurrency(money("10"));
    QCOMPARE(agg(d, QStringLiteral("SUMAMT")), QStringLiteral("5.75"));   // not before the post
    d.post();
    QCOMPARE(agg(d, QStringLiteral("SUMAMT")), QStringLiteral("15.75"));
    // The cursor is still on the row just posted with 10. The cancelled edit leaves the sum alone;
    // the posted one replaces 10 by 1, so 15.75 becomes 6.75.
    d.edit();
    d.fieldByName(QStringLiteral("AMT"))->setAsCurrency(money("1"));
    d.cancel();
    QCOMPARE(agg(d, QStringLiteral("SUMAMT")), QStringLiteral("15.75"));
    d.edit();
    d.fieldByName(QStringLiteral("AMT"))->setAsCurrency(money("1"));
    d.post();
    QCOMPARE(agg(d, QStringLiteral("SUMAMT")), QStringLiteral("6.75"));
    d.first();
    d.deleteRecord();
    QCOMPARE(agg(d, QStringLiteral("SUMAMT")), QStringLiteral("1.75"));
    QCOMPARE(agg(d, QStringLiteral("ROWS")), QStringLiteral("3"));
    // An edit that moves a row out of the range takes its amount along.
    d.last();
    d.edit();
    d.fieldByName(QStringLiteral("MID"))->setAsInteger(3);
    d.post();
    QCOMPARE(agg(d, QStringLiteral("SUMAMT")), QStringLiteral("0.75"));
    md.master->next();
    QCOMPARE(agg(d, QStringLiteral("SUMAMT")), QStringLiteral("1"));
    // Switching the index changes nothing.
    d.setIndexFieldNames(QStringLiteral("MID;AMT"));
    QCOMPARE(agg(d, QStringLiteral("SUMAMT")), QStringLiteral("1"));
    // Rows changed through another cursor count as well.
    ClientDataSet clone;
    clone.cloneCursor(d, true);
    clone.append();
    clone.fieldByName(QStringLiteral("MID"))->setAsInteger(3);
    clone.fieldByName(QStringLiteral("AMT"))->setAsCurrency(money("0.5"));
    clone.post();
    QCOMPARE(agg(d, QStringLiteral("SUMAMT")), QStringLiteral("1.5"));
}

// NULLs are spread over the columns so that each kind of aggregate has one to skip.
void TestRanges::aggregateKinds()
{
    auto ds = testsupport::literalTable(QStringLiteral("K:S5;Q:I;F:F;C:C"),
                                        {QStringLiteral("a|3|1.5|2"), QStringLiteral("b|~|2|1"), QStringLiteral("c|1|~|3"),
                                         QStringLiteral("d|7|0.25|~")});
    ds->addAggregate(QStringLiteral("QSUM"), QStringLiteral("SUM(Q)"));
    ds->addAggregate(QStringLiteral("QCNT"), QStringLiteral("COUNT(Q)"));
    ds->addAggregate(QStringLiteral("QMIN"), QStringLiteral("MIN(Q)"));
    ds->addAggregate(QStringLiteral("KMAX"), QStringLiteral("MAX(K)"));
    ds->addAggregate(QStringLiteral("FSUM"), QStringLiteral("SUM(F)"));
    ds->addAggregate(QStringLiteral("CAVG"), QStringLiteral("AVG(C)"));
    QCOMPARE(agg(*ds, QStringLiteral("QSUM")), QStringLiteral("11"));
    QCOMPARE(agg(*ds, QStringLiteral("QCNT")), QStringLiteral("3"));
    QCOMPARE(agg(*ds, QStringLiteral("QMIN")), QStringLiteral("1"));
    QCOMPARE(agg(*ds, QStringLiteral("KMAX")), QStringLiteral("d"));
    QCOMPARE(agg(*ds, QStringLiteral("FSUM")), QStringLiteral("3.75"));
    // The average divides by the three rows that have an amount, (2 + 1 + 3) / 3 = 2; dividing by
    // all four rows would give 1.5.
    QCOMPARE(agg(*ds, QStringLiteral("CAVG")), QStringLiteral("2"));
    // Deleting the smallest and the largest finds the next ones.
    QVERIFY(ds->locate(QStringLiteral("K"), QStringLiteral("c")));
    ds->deleteRecord();
    ds->last();
    ds->deleteRecord();
    QCOMPARE(agg(*ds, QStringLiteral("QMIN")), QStringLiteral("3"));
    QCOMPARE(agg(*ds, QStringLiteral("KMAX")), QStringLiteral("b"));
    QCOMPARE(agg(*ds, QStringLiteral("QSUM")), QStringLiteral("3"));
    // A filter narrows what is summed.
    ds->setFilter(QStringLiteral("K = 'b'"));
    ds->setFiltered(true);
    // One row is visible, but its Q is NULL, so the sum has no value either, just as with no rows.
    QCOMPARE(agg(*ds, QStringLiteral("QSUM")), QStringLiteral("NULL"));
    QCOMPARE(agg(*ds, QStringLiteral("FSUM")), QStringLiteral("2"));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, ds->addAggregate(QStringLiteral("BAD"), QStringLiteral("SUM(K)")));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, ds->addAggregate(QStringLiteral("BAD"), QStringLiteral("TOTAL(Q)")));
    // A refused expression, whether a sum over text or an unknown function, must not leave a
    // half-made aggregate behind under its name.
    QVERIFY(!ds->findAggregate(QStringLiteral("BAD")));
}

void TestRanges::aggregatesSwitchedOff()
{
    auto ds = testsupport::literalTable(QStringLiteral("Q:I"), {QStringLiteral("1"), QStringLiteral("2")});
    Aggregate *sum = ds->addAggregate(QStringLiteral("S"), QStringLiteral("SUM(Q)"));
    sum->setIndexName(QStringLiteral("X1Q"));
    // While aggregates are off the sum has no value, and the row posted meanwhile must be counted
    // once they are on again: 1 + 2 + 4 = 7.
    ds->setAggregatesActive(false);
    QVERIFY(!sum->value().isValid());
    ds->append();
    ds->fieldByName(QStringLiteral("Q"))->setAsInteger(4);
    ds->post();
    ds->setAggregatesActive(true);
    QCOMPARE(sum->value().toInt(), 7);
    sum->setActive(false);
    QVERIFY(!sum->value().isValid());
    sum->setActive(true);
    QCOMPARE(sum->value().toInt(), 7);
    QCOMPARE(sum->indexName(), QStringLiteral("X1Q"));
    // The same pointer is used after closing and reopening, so the aggregate object has to live on
    // while the dataset is closed.
    ds->close();
    QVERIFY(!sum->value().isValid());
    ds->open();
    QCOMPARE(sum->value().toInt(), 7);
}

void TestRanges::orderLinesWithInternalCalculation()
{
    // Lines with a stored amount computed from count and price, a unique and
    // a descending index on the item, and a maintained sum of the amount.
    ClientDataSet lines(QStringLiteral("Lines"));
    lines.fieldDefs().add(QStringLiteral("proxy_item"), FieldType::String, 10);
    lines.fieldDefs().add(QStringLiteral("proxy_price"), FieldType::Float);
    lines.fieldDefs().add(QStringLiteral("proxy_count"), FieldType::Integer);
    FieldDef amountDef;
    amountDef.name = QStringLiteral("proxy_calc_extended");
    amountDef.type = FieldType::Currency;
    lines.addField(amountDef, FieldKind::InternalCalc);
    QList<int> calcStates;
    // The handler is called in more than one state. It writes the amount in dsInternalCalc alone,
    // since that is the pass that stores the value with the row.
    lines.onCalcFields = [&](ClientDataSet &ds) {
        calcStates << int(ds.state());
        if (ds.state() != dsInternalCalc)
            return;
        const double amount = ds.fieldByName(QStringLiteral("proxy_count"))->asInteger() *
                               ds.fieldByName(QStringLiteral("proxy_price"))->asFloat();
        ds.fieldByName(QStringLiteral("proxy_calc_extended"))->setAsCurrency(core::Currency::fromDouble(amount).roundTo2());
    };
    lines.indexDefs().add(QStringLiteral("X1PROXY_ITEM"), QStringLiteral("proxy_item"), ixUnique);
    lines.indexDefs().add(QStringLiteral("X-1PROXY_ITEM"), QStringLiteral("proxy_item"), ixUnique | ixDescending);
    lines.setIndexName(QStringLiteral("X1PROXY_ITEM"));
    lines.createDataSet();
    Aggregate *total = lines.addAggregate(QStringLiteral("proxy_agg_extended"), QStringLiteral("SUM(proxy_calc_extended)"));
    DataSource source(&lines);
    QStringList changed;
    source.onDataChange = [&](DataSource &, Field *f) {
        // The field is null when a notification does not concern a single field; those are left
        // out of the list.
        if (f)
            changed << f->fieldName();
    };
    auto addLine = [&](const char *item, double price, int count) {
        lines.append();
        lines.fieldByName(QStringLiteral("proxy_item"))->setAsString(QString::fromLatin1(item));
        lines.fieldByName(QStringLiteral("proxy_price"))->setAsFloat(price);
        lines.fieldByName(QStringLiteral("proxy_count"))->setAsInteger(count);
        lines.post();
    };
    addLine("B", 0.125, 3);   // 0.375 rounds to 0.37
    addLine("A", 1.5, 2);
    QVERIFY(calcStates.contains(dsInternalCalc));
    QCOMPARE(total->value().value<core::Currency>().toString(), QStringLiteral("3.37"));
    QCOMPARE(columnText(lines, QStringLiteral("proxy_calc_extended")), QStringLiteral("3,0.37"));

    // While a count is edited the stored amount follows at once and is announced.
    QVERIFY(lines.findKey({QStringLiteral("A")}));
    lines.edit();
    // Cleared after edit, so the list holds just what setting the count causes: first the count,
    // then the amount computed from it.
    changed.clear();
    lines.fieldByName(QStringLiteral("proxy_count"))->setAsInteger(5);
    QCOMPARE(changed, (QStringList{QStringLiteral("proxy_count"), QStringLiteral("proxy_calc_extended")}));
    QCOMPARE(lines.fieldByName(QStringLiteral("proxy_calc_extended"))->asCurrency().toString(), QStringLiteral("7.5"));
    QCOMPARE(total->value().value<core::Currency>().toString(), QStringLiteral("3.37"));   // posted rows only
    lines.post();
    // 7.5 for item A replaces its earlier 3, and 0.37 for item B stays.
    QCOMPARE(total->value().value<core::Currency>().toString(), QStringLiteral("7.87"));

    // The stored amount is indexable.
    lines.addIndex(QStringLiteral("X1PROXY_CALC_EXTENDED"), QStringLiteral("proxy_calc_extended"));
    lines.setIndexName(QStringLiteral("X1PROXY_CALC_EXTENDED"));
    QCOMPARE(columnText(lines, QStringLiteral("proxy_item")), QStringLiteral("B,A"));

    // A second item "A" is refused by the unique index.
    lines.append();
    lines.fieldByName(QStringLiteral("proxy_item"))->setAsString(QStringLiteral("A"));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, lines.post());
    lines.cancel();

    // A price change posted through a second cursor recomputes the amount
    // with the lines' own rule and moves the sum.
    ClientDataSet cursor;
    cursor.cloneCursor(lines, true);
    QVERIFY(cursor.locate(QStringLiteral("proxy_item"), QStringLiteral("B")));
    cursor.edit();
    // Three pieces at 2.0 make 6, and 6 + 7.5 = 13.5. The second cursor has been given no
    // calculation handler of its own.
    cursor.fieldByName(QStringLiteral("proxy_price"))->setAsFloat(2.0);
    cursor.post();
    QCOMPARE(lines.lookup(QStringLiteral("proxy_item"), {QStringLiteral("B")}, QStringLiteral("proxy_calc_extended"))
                 .value<core::Currency>()
                 .toString(),
             QStringLiteral("6"));
    QCOMPARE(total->value().value<core::Currency>().toString(), QStringLiteral("13.5"));
    QCOMPARE(columnText(lines, QStringLiteral("proxy_item")), QStringLiteral("B,A"));
    lines.setIndexName(QStringLiteral("X-1PROXY_ITEM"));
    QCOMPARE(columnText(lines, QStringLiteral("proxy_item")), QStringLiteral("B,A"));
    lines.setIndexName(QStringLiteral("X1PROXY_ITEM"));
    QCOMPARE(columnText(lines, QStringLiteral("proxy_item")), QStringLiteral("A,B"));

    // Closed and opened again, the in-memory table keeps its rows.
    lines.close();
    lines.open();
    QCOMPARE(lines.recordCount(), 2);
    QCOMPARE(total->value().value<core::Currency>().toString(), QStringLiteral("13.5"));
}

// Runs the tests without a GUI application. The moc output is included below because the Q_OBJECT
// class is defined in a source file.
QTEST_GUILESS_MAIN(TestRanges)
#include "tst_ranges.moc"

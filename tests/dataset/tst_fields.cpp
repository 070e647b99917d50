/*
 * Checks how typed fields take, refuse, store and show values, using small in-memory tables. The
 * conversion table assigns a QVariant to a field and compares its text, with "!" marking values
 * that must be refused. The other tests follow a field through its life: null against empty,
 * display formats, lookup by name, required and read-only rules, handlers, old values, calculated
 * values, and what remains after closing or after loading a new structure.
 */
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/databaseerror.h"
#include "platform/dataset/datasource.h"

#include "support_literaltable.h"

#include <QtTest>

using namespace dataset;

namespace {

// One row with every column null, so a refused value can be told from a stored one by isNull().
// Each column is named after the kind of field it exercises.
std::unique_ptr<ClientDataSet> typed()
{
    return testsupport::literalTable(QStringLiteral("S:S5;SI:SI;I:I;L:L;F:F;C:C;D:D;T:T;DT:DT;B:BOOL;M:M"),
                                     {QStringLiteral("~|~|~|~|~|~|~|~|~|~|~")});
}

} // namespace

class TestFields : public QObject {
    Q_OBJECT

private slots:
    void conversions_data();
    void conversions();
    void nullIsNotEmpty();
    void datesShowInTheProgramsFormat();
    void lookupAndDefinitions();
    void requiredAndReadOnly();
    void validateAndChange();
    void oldAndNewValues();
    void calculatedFields();
    void fieldsAcrossCloseAndOpen();
};

void TestFields::conversions_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("input");
    QTest::addColumn<QString>("text");   // asString afterwards; "!" when refused
    QTest::newRow("text cut to its size") << "S" << QVariant(QStringLiteral("abcdefg")) << "abcde";
    // Each four-byte sequence is one character but two QString units. Three letters and two such
    // characters fill the size of 5, so only the x is cut.
    QTest::newRow("text cut by characters, never inside one") << "S" << QVariant(QString::fromUtf8("abc\xf0\x9f\x8c\xb3\xf0\x9f\x8c\xb3x"))
                                                               << QString::fromUtf8("abc\xf0\x9f\x8c\xb3\xf0\x9f\x8c\xb3");
    QTest::newRow("number into text") << "S" << QVariant(12) << "12";
    QTest::newRow("text into integer") << "I" << QVariant(QStringLiteral(" 42 ")) << "42";
    QTest::newRow("not an integer") << "I" << QVariant(QStringLiteral("4x")) << "!";
    // The tie 2.5 goes to the even 2.
    QTest::newRow("float into integer, ties to even") << "I" << QVariant(2.5) << "2";
    // A 16-bit value ends at 32767, so 40000 is refused rather than wrapped; the next row takes
    // the lowest value allowed.
    QTest::newRow("smallint range") << "SI" << QVariant(40000) << "!";
    QTest::newRow("smallint edge") << "SI" << QVariant(-32768) << "-32768";
    // Nine thousand million does not fit into 32 bits.
    QTest::newRow("largeint") << "L" << QVariant(QStringLiteral("9000000000")) << "9000000000";
    QTest::newRow("float text, point only") << "F" << QVariant(QStringLiteral("1.25")) << "1.25";
    QTest::newRow("float with comma refused") << "F" << QVariant(QStringLiteral("1,25")) << "!";
    // NaN and the infinities would corrupt every index over the field.
    QTest::newRow("NaN refused") << "F" << QVariant(qQNaN()) << "!";
    QTest::newRow("infinity refused") << "F" << QVariant(-qInf()) << "!";
    QTest::newRow("NaN text refused") << "F" << QVariant(QStringLiteral("nan")) << "!";
    QTest::newRow("infinity text refused") << "F" << QVariant(QStringLiteral("inf")) << "!";
    QTest::newRow("infinite float for currency refused") << "C" << QVariant(qInf()) << "!";
    QTest::newRow("NaN text for currency refused") << "C" << QVariant(QStringLiteral("NaN")) << "!";
    QTest::newRow("currency from text") << "C" << QVariant(QStringLiteral("97.425")) << "97.425";
    QTest::newRow("currency from float") << "C" << QVariant(0.1) << "0.1";
    QTest::newRow("currency from integer") << "C" << QVariant(3) << "3";
    QTest::newRow("date") << "D" << QVariant(QStringLiteral("2024-02-29")) << "2024-02-29";
    // 2023 is no leap year, so the day does not exist and is refused, not moved to 1 March.
    QTest::newRow("not a date") << "D" << QVariant(QStringLiteral("2023-02-29")) << "!";
    // Missing seconds are filled in as zero.
    QTest::newRow("time") << "T" << QVariant(QStringLiteral("13:45")) << "13:45:00";
    QTest::newRow("timestamp") << "DT" << QVariant(QStringLiteral("2024-03-01 08:00:05")) << "2024-03-01 08:00:05";
    // A date alone becomes midnight of that day.
    QTest::newRow("timestamp from a date") << "DT" << QVariant(QDate(2024, 3, 1)) << "2024-03-01 00:00:00";
    QTest::newRow("boolean") << "B" << QVariant(QStringLiteral("TRUE")) << "True";
    QTest::newRow("memo keeps everything") << "M" << QVariant(QStringLiteral("a long text")) << "a long text";
}

void TestFields::conversions()
{
    QFETCH(QString, field);
    QFETCH(QVariant, input);
    QFETCH(QString, text);
    auto ds = typed();
    ds->edit();
    Field *f = ds->fieldByName(field);
    if (text == QLatin1String("!")) {
        try {
            f->setValue(input);
            // Reached only if the value was accepted; the failure then shows what was stored.
            QFAIL(qPrintable("took " + f->asString()));
        } catch (const core::Exception &e) {
            // The message must name the field, or a user could not tell which entry was refused.
            QVERIFY2(e.message().contains("field '" + field + "'"), qPrintable(e.message()));
        }
        // A refused value leaves the field as it was, here null.
        QVERIFY(f->isNull());
        return;
    }
    f->setValue(input);
    QCOMPARE(f->asString(), text);
    ds->post();
    // Compared again after posting, to show that storing the row keeps the converted value.
    QCOMPARE(f->asString(), text);
}

void TestFields::nullIsNotEmpty()
{
    auto ds = typed();
    Field *s = ds->fieldByName(QStringLiteral("S"));
    Field *i = ds->fieldByName(QStringLiteral("I"));
    QVERIFY(s->isNull());
    // A null text reads as empty and a null number as 0, so only isNull() tells them from real
    // values.
    QCOMPARE(s->asString(), QString());
    QCOMPARE(i->asInteger(), 0);
    ds->edit();
    s->setAsString(QString());
    i->setAsString(QString());   // "" is NULL for a number
    ds->post();
    // The same empty text is a value for a text field but null for a number.
    QVERIFY(!s->isNull());
    QVERIFY(i->isNull());
    QVERIFY(ds->locate(QStringLiteral("S"), QString()));
    ds->edit();
    s->clear();
    ds->post();
    QVERIFY(s->isNull());
    // A search for empty text found the row while it held an empty value; once the field is null
    // it no longer matches.
    QVERIFY(!ds->locate(QStringLiteral("S"), QString()));
    ds->edit();
    s->setAsString(QStringLiteral("x"));
    // Text that is not a number throws on reading and is not taken as 0.
    QVERIFY_THROWS_EXCEPTION(ConversionError, s->asInteger());
}

// A date shown in a grid and typed in its editor must read the same way as
// everywhere else in the program, not in the storage notation.
void TestFields::datesShowInTheProgramsFormat()
{
    auto ds = typed();
    Field *d = ds->fieldByName(QStringLiteral("D"));
    ds->edit();
    d->setAsDateTime(QDateTime(QDate(2026, 3, 7), QTime()));
    ds->post();
    // The default format is shared by all fields. It is put back before the first comparison,
    // because a failing QCOMPARE leaves the function and would pass the changed format on to later
    // tests.
    const QString before = Field::defaultDateFormat();
    Field::setDefaultDateFormat(QStringLiteral("dd/MM/yyyy"));
    const QString shown = d->displayText();
    const QString edited = d->asString();
    // A field's own format takes precedence over the shared default.
    d->setDisplayFormat(QStringLiteral("yyyy.MM.dd"));
    const QString own = d->displayText();
    Field::setDefaultDateFormat(before);
    QCOMPARE(shown, QStringLiteral("07/03/2026"));
    QCOMPARE(own, QStringLiteral("2026.03.07"));
    // The stored notation is unchanged for everything that is not display.
    QCOMPARE(edited, QStringLiteral("2026-03-07"));
}

void TestFields::lookupAndDefinitions()
{
    ClientDataSet ds(QStringLiteral("ClientDataSet_Vendor"));
    ds.setData(testsupport::literalPacket(QStringLiteral("VNDR_KEY:I!;VNDR_NAME:S40"), {QStringLiteral("1|Acme")}));
    Field *key = ds.fieldByName(QStringLiteral("vndr_key"));
    QCOMPARE(key->fieldName(), QStringLiteral("VNDR_KEY"));   // spelled as delivered
    // Field numbers start at 1, while field() and setIndex() count from 0.
    QCOMPARE(key->fieldNo(), 1);
    // findField() returns null for an unknown name; fieldByName() throws and puts the data set's
    // name into the message.
    QCOMPARE(ds.findField(QStringLiteral("nope")), nullptr);
    try {
        ds.fieldByName(QStringLiteral("nope"));
        QFAIL("no error");
    } catch (const DatabaseError &e) {
        QCOMPARE(e.message(), QStringLiteral("ClientDataSet_Vendor: Field 'nope' not found"));
    }
    Field *name = ds.fieldByName(QStringLiteral("VNDR_NAME"));
    // Text of size 40 reports 41, one more than the characters it shows.
    QCOMPARE(name->dataSize(), 41);
    QCOMPARE(name->displayWidth(), 40);
    QCOMPARE(key->dataSize(), 4);
    QVERIFY(key->isRequired());
    QCOMPARE(key->alignment(), Qt::Alignment(Qt::AlignRight));
    // Moving the name to the front changes the order of the fields, so field(0) now returns it.
    name->setIndex(0);
    QCOMPARE(ds.field(0), name);
    QCOMPARE(ds.fieldDefs().count(), 2);
    // Names are compared without regard to case, so this counts as a duplicate.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, ds.fieldDefs().add(QStringLiteral("VNDR_key"), FieldType::Integer));
    QCOMPARE(dataSetStateName(dsInternalCalc), QStringLiteral("dsInternalCalc"));
    // A number without a state yields an empty name and no error.
    QCOMPARE(dataSetStateName(7), QString());
}

void TestFields::requiredAndReadOnly()
{
    auto ds = testsupport::literalTable(QStringLiteral("ID:I!;NAME:S10"), {QStringLiteral("1|a")});
    // The message below speaks of 'Key', so the label, not the field name, reaches the user.
    ds->fieldByName(QStringLiteral("ID"))->setDisplayLabel(QStringLiteral("Key"));
    ds->append();
    try {
        ds->post();
        QFAIL("no error");
    } catch (const DatabaseError &e) {
        QCOMPARE(e.message(), QStringLiteral("Field 'Key' must have a value"));
    }
    QCOMPARE(ds->state(), dsInsert);
    // The refused post left the new row pending; it has to be cancelled before the next check can
    // start from browse.
    ds->cancel();
    ds->fieldByName(QStringLiteral("NAME"))->setReadOnly(true);
    // A read-only field does not keep the data set from entering edit; only the assignment is
    // refused.
    ds->edit();
    QVERIFY_THROWS_EXCEPTION(DatabaseError, ds->fieldByName(QStringLiteral("NAME"))->setAsString(QStringLiteral("b")));
    ds->cancel();
    ds->setReadOnly(true);
    // With the whole data set read-only, edit and delete are refused at the start and the state
    // remains browse.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, ds->edit());
    QVERIFY_THROWS_EXCEPTION(DatabaseError, ds->deleteRecord());
    QCOMPARE(ds->state(), dsBrowse);
}

void TestFields::validateAndChange()
{
    auto ds = testsupport::literalTable(QStringLiteral("QTY:I"), {QStringLiteral("1")});
    Field *qty = ds->fieldByName(QStringLiteral("QTY"));
    QStringList log;
    qty->onValidate = [&](Field &f) {
        log << QStringLiteral("validate %1").arg(f.asInteger());   // already the new value
        // Throwing here takes the new value back: the field holds 5 again and no change is logged
        // for -1.
        if (f.asInteger() < 0)
            throw core::Exception(QStringLiteral("negative"));
    };
    // Runs only after validation has passed, so it never sees a rejected value.
    qty->onChange = [&](Field &f) { log << QStringLiteral("change %1").arg(f.asInteger()); };
    ds->edit();
    qty->setAsInteger(5);
    QVERIFY_THROWS_EXCEPTION(core::Exception, qty->setAsInteger(-1));
    QCOMPARE(qty->asInteger(), 5);
    QCOMPARE(log, (QStringList{QStringLiteral("validate 5"), QStringLiteral("change 5"), QStringLiteral("validate -1")}));
}

void TestFields::oldAndNewValues()
{
    auto ds = testsupport::literalTable(QStringLiteral("QTY:I"), {QStringLiteral("1")});
    Field *qty = ds->fieldByName(QStringLiteral("QTY"));
    ds->edit();
    qty->setAsInteger(2);
    QCOMPARE(qty->oldValue().toInt(), 1);
    QCOMPARE(qty->newValue().toInt(), 2);
    ds->post();
    ds->edit();
    qty->setAsInteger(3);
    QCOMPARE(qty->oldValue().toInt(), 1);   // the value as loaded, not the last post
    ds->post();
    // Merging makes the current values the new baseline, so the old value becomes 3.
    ds->mergeChangeLog();
    QCOMPARE(qty->oldValue().toInt(), 3);
    ds->append();
    // A newly added row has no earlier version, hence an invalid QVariant and not a null from some
    // other row.
    QVERIFY(!qty->oldValue().isValid());
}

void TestFields::calculatedFields()
{
    ClientDataSet ds;
    ds.fieldDefs().add(QStringLiteral("QTY"), FieldType::Integer);
    FieldDef twice;
    twice.name = QStringLiteral("TWICE");
    twice.type = FieldType::Integer;
    // Both fields are set up before createDataSet(), since adding a field to an open data set is
    // refused.
    ds.addField(twice, FieldKind::Calculated);
    QList<int> states;
    ds.onCalcFields = [&](ClientDataSet &d) {
        // The state is recorded to show that the handler runs in dsCalcFields each time, not in
        // the state the program sees.
        states << int(d.state());
        d.fieldByName(QStringLiteral("TWICE"))->setAsInteger(2 * d.fieldByName(QStringLiteral("QTY"))->asInteger());
    };
    ds.createDataSet();
    for (int q : {1, 2, 3}) {
        ds.append();
        ds.fieldByName(QStringLiteral("QTY"))->setAsInteger(q);
        QCOMPARE(ds.fieldByName(QStringLiteral("TWICE"))->asInteger(), 2 * q);   // recomputed while editing
        ds.post();
    }
    QVERIFY(!states.isEmpty());
    QVERIFY(std::all_of(states.begin(), states.end(), [](int s) { return s == dsCalcFields; }));
    ds.first();
    QCOMPARE(ds.fieldByName(QStringLiteral("TWICE"))->asInteger(), 2);
    // The cursor is on the first row, but row 2 is calculated from its own QTY of 3.
    QCOMPARE(ds.viewValue(2, ds.fieldByName(QStringLiteral("TWICE"))->index()).toInt(), 6);   // another row, as that row
    // Only QTY is part of the data.
    QCOMPARE(ds.data().fields.size(), 1);   // not stored
    // Outside the handler a calculated field takes no assignment.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, ds.fieldByName(QStringLiteral("TWICE"))->setAsInteger(1));
    QCOMPARE(ds.fieldByName(QStringLiteral("QTY"))->index(), 0);
    QCOMPARE(ds.fieldByName(QStringLiteral("TWICE"))->fieldKind(), FieldKind::Calculated);
}

void TestFields::fieldsAcrossCloseAndOpen()
{
    auto ds = testsupport::literalTable(QStringLiteral("A:I;B:S5"), {QStringLiteral("1|x")});
    Field *b = ds->fieldByName(QStringLiteral("B"));
    b->setDisplayLabel(QStringLiteral("Bee"));
    b->setVisible(false);
    ds->close();
    ds->open();
    // Code may keep a Field pointer across close and open as long as the structure still has the
    // column.
    QCOMPARE(ds->fieldByName(QStringLiteral("B")), b);   // the same object, settings kept
    QCOMPARE(b->displayLabel(), QStringLiteral("Bee"));
    QVERIFY(!b->isVisible());
    // The data set is open again here, and fields can be added only while it is closed.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, ds->addField(FieldDef{QStringLiteral("C")}));
    // A structure without column B drops its field.
    ds->setData(testsupport::literalPacket(QStringLiteral("A:I"), {QStringLiteral("2")}));
    QCOMPARE(ds->fieldCount(), 1);
    // Asked by name, since the pointer b must not be used once its field has been dropped.
    QCOMPARE(ds->findField(QStringLiteral("B")), nullptr);
}

QTEST_GUILESS_MAIN(TestFields)
#include "tst_fields.moc"

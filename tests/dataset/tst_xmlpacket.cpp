// Briefcase files: the XML data packet written and read back, its written
// form, damaged files, and a packet written by hand in the format's usual
// form.
#include "platform/core/currency.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/xmlpacket.h"
#include "platform/dataset/xmlpacketformat.h"

#include "support_literaltable.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>

using namespace dataset;
using core::Currency;

namespace {

// The macro must expand to a string literal, since it is joined with the text after it at compile
// time.
QString dataFile(const QString &name)
{
    return QStringLiteral(VERDANTA_TEST_DATA_DIR "/dataset/") + name;
}

// Takes the raw integer inside the currency value, so large amounts are stated exactly.
QVariant money(qint64 raw) { return QVariant::fromValue(Currency::fromRaw(raw)); }

// Members not passed here keep the defaults of FieldDef. The comparisons of whole definitions
// further down therefore also check that the reader set nothing else.
FieldDef def(const QString &name, FieldType type, int size = 0, int scale = 0, bool required = false)
{
    FieldDef f;
    f.name = name;
    f.type = type;
    f.size = size;
    f.scale = scale;
    f.required = required;
    return f;
}

// Every field type, NULLs next to empty texts, characters XML must escape,
// and a pending change log: an insert, a modification (one field changed to
// NULL) and a delete.
DataPacket everyTypePacket()
{
    DataPacket p;
    p.fields = {def("ID", FieldType::Integer, 0, 0, true), def("NAME", FieldType::String, 60),
                def("SMALL", FieldType::Smallint), def("BIG", FieldType::Largeint), def("RATIO", FieldType::Float),
                def("PRICE", FieldType::Currency), def("AMOUNT", FieldType::BCD, 18, 4),
                def("MEASURE", FieldType::FmtBCD, 5, 2), def("BORN", FieldType::Date), def("AT", FieldType::Time),
                def("STAMP", FieldType::DateTime), def("NOTE", FieldType::Memo), def("PICTURE", FieldType::Blob),
                def("ACTIVE", FieldType::Boolean)};
    // Index 13 is ACTIVE, the last field; it is the one field that carries the read-only flag
    // through the round trip.
    p.fields[13].readOnly = true;
    p.primaryKey = {"ID"};
    p.indexes = {IndexDef{"UQ_NAME", "NAME", ixUnique | ixCaseInsensitive},
                 IndexDef{"BY_BORN", "BORN;ID", ixDescending}};
    p.lcid = 1031;

    // All 256 byte values, zero included, so a blob that is treated as text or cut at a zero byte
    // shows up.
    QByteArray allBytes;
    for (int i = 0; i < 256; ++i)
        allBytes.append(char(i));
    // The changed flags stay empty unless they are set later; of the rows below, just the modified
    // one needs them.
    auto row = [](QVector<QVariant> values, int state = rsUnchanged) {
        PacketRow r;
        r.values = std::move(values);
        r.rowState = state;
        return r;
    };
    // Limits and awkward values: the smallest 16-bit and the largest 64-bit integer, a currency
    // with more digits than a double can hold, a leap day and single milliseconds. The note holds
    // line breaks and a tab, which an XML parser turns into spaces in an attribute unless they are
    // written as character references.
    p.rows << row({1, QString("Acer \"palmatum\" <'red'> & co"), -32768, Q_INT64_C(9223372036854775807), 0.1,
                   money(Q_INT64_C(123456789012345678)), money(-1), money(-1234500), QDate(2024, 2, 29),
                   QTime(13, 14, 15, 678), QDateTime(QDate(1, 1, 1), QTime(0, 0, 0, 1)),
                   QString("first line\nsecond\tline\r\nZoë 日本 😀"), allBytes, true});
    // Empty text, empty blob, zero and false are real values here and must not come back as NULL.
    p.rows << row({2, QString(""), QVariant(), QVariant(), -1.5e300, money(0), QVariant(), QVariant(),
                   QDate(9999, 12, 31), QTime(23, 59, 59, 999), QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999)),
                   QString(""), QByteArray(""), false});
    p.rows << row({3, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                   QVariant(), QVariant(), QVariant(), QVariant(), QVariant()});
    // Row 4 was modified: NAME changed to "Quercus", RATIO changed to NULL.
    p.rows << row({4, QString("Quercus robur"), 1, qint64(2), 2.5, money(10000), money(25), money(50), QDate(2000, 1, 1),
                   QTime(8, 0), QDateTime(QDate(2000, 1, 1), QTime(8, 0)), QString("n"), QByteArray("b"), true},
                  rsOriginal);
    // The row starts with fourteen NULLs, so a NULL alone cannot say whether a field was touched.
    // The changed flags do: NAME and RATIO are marked, and RATIO has no value, which means it was
    // changed to NULL.
    PacketRow changed = row(QVector<QVariant>(14), rsModified);
    changed.values[1] = QString("Quercus");
    changed.changed = QVector<bool>(14, false);
    changed.changed[1] = true;
    changed.changed[4] = true;
    p.rows << changed;
    p.rows << row({5, QString("inserted"), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                   QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
                  rsInserted);
    p.rows << row({6, QString("deleted"), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                   QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
                  rsDeleted);
    // Entries count rows from 1. Row 5 holds the new values of row 4, while row 6 (inserted) and
    // row 7 (deleted) refer to no other row and have 0 there. Adding or removing a row above means
    // renumbering these.
    p.changeLog = {{5, 4, rsModified}, {6, 0, rsInserted}, {7, 0, rsDeleted}};
    return p;
}

// Compares from the outside in, so the sizes are known to match before rows are indexed. A failing
// check returns from this function alone; the test is marked as failed, but its caller carries on.
void comparePackets(const DataPacket &actual, const DataPacket &expected)
{
    QCOMPARE(actual.fields, expected.fields);
    QCOMPARE(actual.primaryKey, expected.primaryKey);
    QCOMPARE(actual.indexes, expected.indexes);
    QCOMPARE(actual.lcid, expected.lcid);
    QCOMPARE(actual.changeLog, expected.changeLog);
    QCOMPARE(actual.rows.size(), expected.rows.size());
    for (int r = 0; r < expected.rows.size(); ++r) {
        const PacketRow &a = actual.rows[r];
        const PacketRow &e = expected.rows[r];
        QCOMPARE(a.rowState, e.rowState);
        QCOMPARE(a.changed, e.changed);
        for (int i = 0; i < e.values.size(); ++i) {
            // Names the row, counted from 1, and the field, because a bare mismatch would not say
            // which of the many values differs.
            const QByteArray where = QStringLiteral("row %1, field %2").arg(r + 1).arg(expected.fields[i].name).toUtf8();
            QVERIFY2(a.values[i].isNull() == e.values[i].isNull(), where);
            if (e.values[i].isNull())
                continue;
            // Checked separately because QVariant compares numbers by value: an int and a 64-bit
            // integer holding 1 are equal, and a value read as the wrong type would go unnoticed.
            QVERIFY2(a.values[i].metaType() == e.values[i].metaType(), where + " type " + a.values[i].metaType().name());
            QVERIFY2(a.values[i] == e.values[i], where + ": " + a.values[i].toString().toUtf8());
        }
    }
}

} // namespace

// Qt Test runs the private slots in the order they are declared; a slot ending in _data supplies
// the rows for the slot of the same name and is not run as a test itself.
class TestXmlPacket : public QObject {
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void writtenForm();
    void handWrittenPacket();
    void eightBitEncodings_data();
    void eightBitEncodings();
    void damaged_data();
    void damaged();
    void damagedFileNamesFile();
    void truncatedAnywhere();
    void writeRefused_data();
    void writeRefused();
    void registeredFormat();
    void openRefusesBrokenRules_data();
    void openRefusesBrokenRules();
};

void TestXmlPacket::roundTrip_data()
{
    QTest::addColumn<bool>("throughFile");
    QTest::newRow("bytes") << false;
    QTest::newRow("file") << true;
}

// The same packet goes once through memory and once through a file on disk, and must come back
// equal both ways.
void TestXmlPacket::roundTrip()
{
    QFETCH(bool, throughFile);
    const DataPacket packet = everyTypePacket();
    DataPacket back;
    if (throughFile) {
        QTemporaryDir dir;
        const QString file = dir.filePath("cdsEVERY.xml");
        XmlPacket::write(packet, file);
        back = XmlPacket::read(file);
    } else {
        back = XmlPacket::readFromBytes(XmlPacket::writeToBytes(packet));
    }
    comparePackets(back, packet);
    // comparePackets cannot see this: a null QString equals an empty one, and in Qt 6 a variant
    // holding a null string is not itself null.
    QVERIFY(!back.rows[1].values[1].toString().isNull());   // "" stays a text, not a null string
}

// The written form is pinned by a golden file: attribute names, value
// forms, NULL as an absent attribute and "" as an empty one, and the
// decimal point whatever the locale.
void TestXmlPacket::writtenForm()
{
    const QLocale saved;
    // German writes the decimal point as a comma, so a number formatted with the default locale
    // would differ from the golden file.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QByteArray written = XmlPacket::writeToBytes(everyTypePacket());
    // Restored before the first check, because a failing check leaves the function at once and
    // later tests would then run with the German locale.
    QLocale::setDefault(saved);

    QFile golden(dataFile("every_type_packet.xml"));
    QVERIFY2(golden.open(QIODevice::ReadOnly), qPrintable(golden.fileName()));
    const QByteArray expected = golden.readAll();
    // The bytes decide; the split into lines just makes a failure readable by showing the first
    // line that differs. If the shared lines agree, the line counts are compared.
    if (written != expected) {
        const QStringList a = QString::fromUtf8(written).split('\n');
        const QStringList e = QString::fromUtf8(expected).split('\n');
        for (int i = 0; i < qMin(a.size(), e.size()); ++i)
            QCOMPARE(a[i], e[i]);
        QCOMPARE(a.size(), e.size());
    }
}

// A packet in the format's usual form, written by hand: no encoding
// declaration, RowState, CHANGE_LOG, bin.hex blobs, r8 money, fixed and
// yyyymmdd dates, and field properties as <PARAM> children.
void TestXmlPacket::handWrittenPacket()
{
    const DataPacket p = XmlPacket::read(dataFile("handwritten_vendor.xml"));
    QCOMPARE(p.fields.size(), 8);
    // Compared as whole definitions where the size, scale or required flag matters; for the other
    // fields the type is enough.
    QCOMPARE(p.fields[0], def("VNDR_KEY", FieldType::Integer, 0, 0, true));
    QCOMPARE(p.fields[1], def("VNDR_BUSINESS_NAME", FieldType::String, 60));
    // A text of 60 characters takes 61 bytes, one more than its width.
    QCOMPARE(p.fields[1].dataSize(), 61);
    QCOMPARE(p.fields[2].type, FieldType::Currency);
    QCOMPARE(p.fields[3], def("VNDR_RATE", FieldType::BCD, 18, 2));
    QCOMPARE(p.fields[4].type, FieldType::Date);
    QCOMPARE(p.fields[5].type, FieldType::DateTime);
    QCOMPARE(p.fields[6].type, FieldType::Memo);
    QCOMPARE(p.fields[7].type, FieldType::Blob);
    QCOMPARE(p.primaryKey, QStringList{"VNDR_KEY"});
    QCOMPARE(p.lcid, 1033);

    QCOMPARE(p.rows.size(), 5);
    const PacketRow &first = p.rows[0];
    QCOMPARE(first.rowState, int(rsUnchanged));
    QCOMPARE(first.values[0], QVariant(1));
    QCOMPARE(first.values[1], QVariant(QString("Green Acres Nursery")));
    QCOMPARE(first.values[2].value<Currency>().raw(), Q_INT64_C(12505000));
    QCOMPARE(first.values[3].value<Currency>().raw(), Q_INT64_C(7500));
    QCOMPARE(first.values[4], QVariant(QDate(1998, 4, 17)));
    QCOMPARE(first.values[5], QVariant(QDateTime(QDate(1998, 4, 17), QTime(9, 30, 5, 120))));
    QCOMPARE(first.values[6], QVariant(QString("Ships bare-root\nin spring")));
    // The blob arrives as its decoded bytes, whatever text form it has in the file.
    QCOMPARE(first.values[7], QVariant(QByteArray::fromHex("89504e47")));

    // Row 2 has both cases side by side: a name that is missing and so NULL, and a note that is
    // present but empty.
    QVERIFY(p.rows[1].values[1].isNull());
    QCOMPARE(p.rows[1].values[6], QVariant(QString("")));

    QCOMPARE(p.rows[2].rowState, int(rsOriginal));
    QCOMPARE(p.rows[3].rowState, int(rsModified));
    QCOMPARE(p.rows[3].values[1], QVariant(QString("Blue Ridge Trees")));
    // One flag for each of the eight fields; the name is the only one the modified row changed.
    QCOMPARE(p.rows[3].changed, (QVector<bool>{false, true, false, false, false, false, false, false}));
    QCOMPARE(p.rows[4].rowState, int(rsInserted));
    // Row 4 modifies row 3, and row 5 was inserted, counted from 1 as in the packet built by hand
    // above.
    QCOMPARE(p.changeLog, (QVector<DataPacket::LogEntry>{{4, 3, rsModified}, {5, 0, rsInserted}}));
}

// Without a declared encoding XML means UTF-8, yet the first two rows expect bytes that are not
// valid UTF-8 to be read as 8-bit text.
void TestXmlPacket::eightBitEncodings_data()
{
    QTest::addColumn<QByteArray>("declaration");
    QTest::newRow("undeclared") << QByteArray("<?xml version=\"1.0\" standalone=\"yes\"?>");
    QTest::newRow("no declaration") << QByteArray();
    QTest::newRow("ISO-8859-1") << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>");
    QTest::newRow("windows-1252") << QByteArray("<?xml version=\"1.0\" encoding=\"windows-1252\"?>");
}

void TestXmlPacket::eightBitEncodings()
{
    QFETCH(QByteArray, declaration);
    // Byte 80 is the euro sign in windows-1252 but a control character in ISO-8859-1, and the
    // expected text has the euro for all four declarations. The digit 5 is written as \x35 because
    // a plain 5 would be taken as part of the hex escape before it.
    const QByteArray bytes = declaration
        + "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
          "<FIELD attrname=\"N\" fieldtype=\"string\" WIDTH=\"20\"/></FIELDS><PARAMS/></METADATA>"
          "<ROWDATA><ROW N=\"Caf\xe9 \x80\x35 \xfc\"/></ROWDATA></DATAPACKET>";
    const DataPacket p = XmlPacket::readFromBytes(bytes);
    QCOMPARE(p.rows.size(), 1);
    QCOMPARE(p.rows[0].values[0].toString(), QString::fromUtf8("Café €5 ü"));
}

// Each row damages a small packet in one place and gives the line and part of the message the
// reader must report. Line numbers are counted from the pieces below, so a line added to head
// shifts nearly all of them.
void TestXmlPacket::damaged_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("reason");

    const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<DATAPACKET Version=\"2.0\">\n"
                            "<METADATA><FIELDS>\n"
                            "<FIELD attrname=\"ID\" fieldtype=\"i4\"/>\n"
                            "<FIELD attrname=\"D\" fieldtype=\"date\"/>\n"
                            "</FIELDS><PARAMS PRIMARY_KEY=\"1\"/></METADATA>\n"
                            "<ROWDATA>\n";   // lines 1-7
    const QByteArray tail = "</ROWDATA>\n</DATAPACKET>\n";
    const QByteArray good = "<ROW ID=\"1\" D=\"20240229\"/>\n";   // line 8

    const QByteArray whole = head + good + good + tail;
    QTest::newRow("truncated") << whole.left(whole.indexOf("<ROW", head.size() + good.size()) + 12) << 9
                               << "Premature end of document";
    QTest::newRow("bad integer") << head + good + "<ROW ID=\"12x\"/>\n" + tail << 9 << "Bad value \"12x\" for field ID";
    // 2023 was not a leap year, so the date has the right form but does not exist.
    QTest::newRow("bad date") << head + "<ROW ID=\"1\" D=\"20230229\"/>\n" + tail << 8 << "Bad value \"20230229\" for field D";
    QTest::newRow("unknown row attribute") << head + "<ROW ID=\"1\" COLOUR=\"red\"/>\n" + tail << 8
                                           << "Unknown attribute COLOUR in <ROW>";
    QTest::newRow("bad RowState") << head + "<ROW RowState=\"3\" ID=\"1\"/>\n" + tail << 8 << "Bad value \"3\" for RowState";
    QTest::newRow("modified row without original") << head + "<ROW RowState=\"8\" ID=\"1\"/>\n" + tail << 8
                                                   << "must follow its original";
    QTest::newRow("unknown field type")
        << QByteArray(head).replace("fieldtype=\"date\"", "fieldtype=\"date.tz\"") + good + tail << 5
        << "Unknown field type \"date.tz\" of field D";
    QTest::newRow("string without WIDTH")
        << QByteArray(head).replace("fieldtype=\"date\"", "fieldtype=\"string\"") + tail << 5 << "has no WIDTH";
    QTest::newRow("bad required flag")
        << QByteArray(head).replace("fieldtype=\"i4\"", "fieldtype=\"i4\" required=\"yes\"") + good + tail << 4
        << "Bad value \"yes\" for required";
    const QByteArray requiredId = QByteArray(head).replace("fieldtype=\"i4\"", "fieldtype=\"i4\" required=\"true\"");
    QTest::newRow("required field missing") << requiredId + good + "<ROW D=\"20240229\"/>\n" + tail << 9
                                            << "Row 2: the required field ID has no value";
    QTest::newRow("required field missing in an inserted row")
        << requiredId + "<ROW RowState=\"4\" D=\"20240229\"/>\n" + tail << 8
        << "Row 1: the required field ID has no value";
    QTest::newRow("primary key beyond the fields")
        << QByteArray(head).replace("PRIMARY_KEY=\"1\"", "PRIMARY_KEY=\"3\"") + good + tail << 6
        << "PRIMARY_KEY names field 3";
    QTest::newRow("change log beyond the rows")
        << QByteArray(head).replace("PRIMARY_KEY=\"1\"", "CHANGE_LOG=\"2 0 4\"") + good + tail << 6
        << "CHANGE_LOG entry \"2 0 4\"";
    QTest::newRow("bad base64")
        << QByteArray(head).replace("fieldtype=\"date\"", "fieldtype=\"bin.hex\" SUBTYPE=\"Binary\"")
               + "<ROW ID=\"1\" D=\"#not base64#\"/>\n" + tail
        << 8 << "Bad value \"#not base64#\" for field D";
    QTest::newRow("text between rows") << head + good + "stray\n" + tail << 10 << "Unexpected text";
    QTest::newRow("unknown element") << head + good + "<ROWS/>\n" + tail << 9 << "Unexpected element <ROWS>";
    QTest::newRow("not a data packet") << QByteArray("<?xml version=\"1.0\"?>\n<html/>\n") << 2
                                       << "not a data packet";
    // The same kind of byte is accepted when no encoding is declared; here the file claims UTF-8
    // and must keep to it.
    QTest::newRow("invalid UTF-8 in a UTF-8 file") << head + "<ROW ID=\"1\"/><ROW ID=\"\xff\"/>\n" + tail << 8
                                                   << "incorrectly encoded";

    // What loads must save again, and no value may break an index's order.
    const QByteArray texts = QByteArray(head).replace("fieldtype=\"date\"", "fieldtype=\"string\" WIDTH=\"4\"");
    // The first row fills the width exactly and passes, so the error has to name row 2.
    QTest::newRow("text longer than its WIDTH") << texts + "<ROW ID=\"1\" D=\"abcd\"/>\n<ROW ID=\"2\" D=\"abcde\"/>\n" + tail << 9
                                                << "Row 2: the text of field D has 5 characters; its WIDTH is 4";
    // Each character takes two bytes here, so a width of 4 leaves room for two characters.
    QTest::newRow("string.uni WIDTH counts bytes")
        << QByteArray(texts).replace("\"string\"", "\"string.uni\"") + "<ROW ID=\"1\" D=\"abc\"/>\n" + tail << 8
        << "Row 1: the text of field D has 3 characters; its WIDTH is 2";
    // Each type is put in place of the word date, between its quotes. Those that close the quote
    // early add further attributes and leave the last one to be closed by the quote already there.
    for (const char *type : {"r8", "r8\" SUBTYPE=\"Money", "fixed\" DECIMALS=\"2\" WIDTH=\"10"})
        for (const char *value : {"NaN", "inf", "-inf"})
            QTest::addRow("%s %s", value, type)
                << QByteArray(head).replace("date", type) + "<ROW ID=\"1\" D=\"" + value + "\"/>\n" + tail << 8
                << QStringLiteral("Bad value \"%1\" for field D").arg(value);
    // A blank, a leading digit, a dollar sign and a colon cannot stand in a plain attribute name.
    // RowNulls could, but is refused as a field name all the same.
    for (const char *name : {"UNIT PRICE", "1ST", "RDB$NAME", "A:B", "RowNulls"})
        QTest::addRow("field name %s", name)
            << QByteArray(head).replace("attrname=\"D\"", QByteArray("attrname=\"") + name + "\"") + tail << 5
            << QStringLiteral("Field name \"%1\" is ").arg(name);
    // 256 characters, one more than allowed.
    QTest::newRow("field name too long")
        << QByteArray(head).replace("attrname=\"D\"", "attrname=\"" + QByteArray(256, 'D') + "\"") + tail << 5
        << "is longer than 255 characters";
    // Field names ignore case, so id clashes with ID on the line before.
    QTest::newRow("field name twice, in another case")
        << QByteArray(head).replace("attrname=\"D\"", "attrname=\"id\"") + tail << 5 << "Field name id is used twice";
}

void TestXmlPacket::damaged()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, line);
    QFETCH(QString, reason);
    // QFAIL returns from the test if no exception comes. The handler takes the packet error alone,
    // so an exception of another type fails the test as unexpected.
    try {
        const DataPacket p = XmlPacket::readFromBytes(bytes, QStringLiteral("cdsDAMAGED.xml"));
        QFAIL(qPrintable(QStringLiteral("loaded %1 rows from a damaged packet").arg(p.rows.size())));
    } catch (const XmlPacketError &e) {
        QVERIFY2(e.message().contains(reason), qPrintable(e.message()));
        QCOMPARE(e.line(), qint64(line));
        QVERIFY(e.column() > 0);
        // The line is given by the data row; the column is taken from the exception, so the
        // message and the position it carries have to agree.
        QVERIFY2(e.message().startsWith(QStringLiteral("cdsDAMAGED.xml, line %1, column %2: ").arg(line).arg(e.column())),
                 qPrintable(e.message()));
    }
}

void TestXmlPacket::damagedFileNamesFile()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("cdsPLANT.xml");
    QByteArray bytes = XmlPacket::writeToBytes(everyTypePacket());
    // Drops the last third, so the header is still there but the document never ends.
    bytes.chop(bytes.size() / 3);
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    try {
        XmlPacket::read(file);
        QFAIL("a truncated file was read");
    } catch (const core::Exception &e) {
        QVERIFY2(e.message().startsWith(file + ", line "), qPrintable(e.message()));
    }
    try {
        XmlPacket::read(dir.filePath("cdsMISSING.xml"));
        QFAIL("a missing file was read");
    } catch (const XmlPacketError &e) {
        // A file that cannot be opened has no position, so its name is followed directly by the
        // colon and not by a line.
        QVERIFY2(e.message().startsWith(dir.filePath("cdsMISSING.xml") + ": "), qPrintable(e.message()));
    }
}

// Whatever byte a file ends at, reading raises the packet error: never a
// crash, a different exception, or a packet with part of the rows.
void TestXmlPacket::truncatedAnywhere()
{
    const QByteArray whole = XmlPacket::writeToBytes(everyTypePacket());
    // Stops short of the closing tag, so each prefix lacks the end of the root element. The first,
    // of zero bytes, is empty input and must give the same kind of error with a line number.
    const qsizetype end = whole.lastIndexOf("</DATAPACKET>");
    QVERIFY(end > 0);
    // A cut may fall inside a tag, a character reference or a multi-byte character. The packet is
    // parsed again for each length, so the test's time grows with the square of its size.
    for (qsizetype cut = 0; cut < end; ++cut) {
        try {
            XmlPacket::readFromBytes(whole.left(cut), QStringLiteral("cut.xml"));
            QFAIL(qPrintable(QStringLiteral("a packet cut after %1 bytes was read").arg(cut)));
        } catch (const XmlPacketError &e) {
            QVERIFY2(e.message().startsWith(QStringLiteral("cut.xml, line ")), qPrintable(e.message()));
        }
    }
}

// Each case starts from the full valid packet and breaks one thing, so the message can come from
// that fault alone.
void TestXmlPacket::writeRefused_data()
{
    QTest::addColumn<DataPacket>("packet");
    QTest::addColumn<QString>("reason");

    DataPacket control = everyTypePacket();
    // XML 1.0 has no way to hold this character, not even as a character reference.
    control.rows[0].values[1] = QString("bell\x07");
    QTest::newRow("control character") << control << "row 1, field NAME holds a character";

    DataPacket badName = everyTypePacket();
    badName.fields[1].name = "RDB$NAME";
    QTest::newRow("field name") << badName << "field name \"RDB$NAME\" cannot be stored";

    DataPacket lonelyOriginal = everyTypePacket();
    // Removes the new values that belong to row 4. The inserted row moves up to position 5, where
    // the new values were expected, which is why the message names row 5. The change log is
    // cleared because its row numbers no longer fit.
    lonelyOriginal.rows.remove(4);
    lonelyOriginal.changeLog.clear();
    QTest::newRow("original without new values") << lonelyOriginal << "row 5: a modified row's new values";

    DataPacket shortRow = everyTypePacket();
    shortRow.rows[1].values.removeLast();
    QTest::newRow("short row") << shortRow << "row 2 does not have 14 values";

    DataPacket wrongType = everyTypePacket();
    wrongType.rows[0].values[0] = QString("twelve");
    QTest::newRow("text in an integer field") << wrongType << "row 1, field ID: \"twelve\" is not a Integer value";
}

// A refused write raises and leaves the file as it was.
void TestXmlPacket::writeRefused()
{
    QFETCH(DataPacket, packet);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString file = dir.filePath("cdsKEEP.xml");
    // A good file is put in place first, so there is something a failed write could spoil.
    XmlPacket::write(everyTypePacket(), file);
    QFile before(file);
    QVERIFY(before.open(QIODevice::ReadOnly));
    const QByteArray original = before.readAll();
    before.close();

    try {
        XmlPacket::write(packet, file);
        QFAIL("the packet was written");
    } catch (const XmlPacketError &e) {
        QVERIFY2(e.message().contains(reason), qPrintable(e.message()));
        QVERIFY2(e.message().startsWith("Cannot write " + file), qPrintable(e.message()));
    }
    QFile after(file);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), original);
    // The listing shows that a refused write leaves no temporary file beside the old one.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"cdsKEEP.xml"});
}

void TestXmlPacket::registeredFormat()
{
    XmlPacketFormat format;
    const QByteArray written = XmlPacket::writeToBytes(everyTypePacket());
    // The first 80 bytes must be enough to recognise a file, without reading the rest.
    QVERIFY(format.recognizes(written.left(80)));
    // A byte order mark and blanks may come before the root element, and the XML declaration may
    // be missing.
    QVERIFY(format.recognizes("\xEF\xBB\xBF  <DATAPACKET Version=\"2.0\">"));
    QVERIFY(!format.recognizes("<?xml version=\"1.0\"?><html>"));
    QVERIFY(!format.recognizes("PK\x03\x04"));
    QTemporaryDir dir;
    // The format takes the file name first, whereas XmlPacket::write takes the packet first.
    format.write(dir.filePath("cdsF.xml"), everyTypePacket());
    comparePackets(format.read(dir.filePath("cdsF.xml")), everyTypePacket());
}

// Rows that break the primary key or a unique index, whether the file's
// own, an index the file names or the dataset's: open refuses the file
// naming it, the rule and the key, and the dataset stays closed with no
// fields. Rules a file keeps open; a unique index lets NULLs repeat.
void TestXmlPacket::openRefusesBrokenRules_data()
{
    QTest::addColumn<QByteArray>("rows");
    QTest::addColumn<QString>("indexOptions");   // of UQ_CODE, in the file
    QTest::addColumn<QString>("reason");         // empty: the file opens; "line L: ..." where the reader stopped

    const QString unique = QStringLiteral("unique");
    QTest::newRow("primary key twice") << QByteArray("<ROW ID=\"1\" CODE=\"a\"/><ROW ID=\"2\"/><ROW ID=\"1\" CODE=\"c\"/>")
                                       << unique << "Key violation in index PRIMARY_KEY: rows 1 and 3 hold the same key ID = 1";
    // For the primary key two NULLs count as the same key; the unique index further down lets them
    // repeat.
    QTest::newRow("primary key NULL twice") << QByteArray("<ROW CODE=\"a\"/><ROW CODE=\"b\"/>") << unique
                                            << "Key violation in index PRIMARY_KEY: rows 1 and 2 hold the same key ID = NULL";
    QTest::newRow("unique index twice") << QByteArray("<ROW ID=\"1\" CODE=\"a\"/><ROW ID=\"2\" CODE=\"a\"/>") << unique
                                        << "Key violation in index UQ_CODE: rows 1 and 2 hold the same key CODE = 'a'";
    QTest::newRow("unique index ignoring case") << QByteArray("<ROW ID=\"1\" CODE=\"ab\"/><ROW ID=\"2\" CODE=\"AB\"/>")
                                                << "unique caseinsensitive" << "in index UQ_CODE: rows 1 and 2";
    // This index is not in the file. The test adds it to the dataset before opening, so the
    // dataset's own rules apply to rows that are read in.
    QTest::newRow("the dataset's own unique index")
        << QByteArray("<ROW ID=\"1\" CODE=\"a\" GROUPNO=\"7\"/><ROW ID=\"2\" CODE=\"b\" GROUPNO=\"7\"/>") << unique
        << "Key violation in index X1GROUPNO: rows 1 and 2 hold the same key GROUPNO = 7";
    // Row 2 is the old state of a modified row and row 3 its new values. The current keys are
    // therefore 1 and 1, and the clash is between rows 1 and 3.
    QTest::newRow("new values of a modified row")
        << QByteArray("<ROW ID=\"1\"/><ROW RowState=\"1\" ID=\"2\"/><ROW RowState=\"8\" ID=\"1\"/>") << unique
        << "rows 1 and 3 hold the same key ID = 1";
    QTest::newRow("unique index, NULL twice") << QByteArray("<ROW ID=\"1\"/><ROW ID=\"2\"/>") << unique << QString();
    // A deleted row stays in the packet for the change log but no longer holds its key, so an
    // inserted row may use it.
    QTest::newRow("a deleted row's key taken again")
        << QByteArray("<ROW RowState=\"2\" ID=\"1\" CODE=\"a\"/><ROW RowState=\"4\" ID=\"1\" CODE=\"a\"/>") << unique
        << QString();
    QTest::newRow("case differs, index minds case") << QByteArray("<ROW ID=\"1\" CODE=\"ab\"/><ROW ID=\"2\" CODE=\"AB\"/>")
                                                   << unique << QString();
    QTest::newRow("text longer than its WIDTH") << QByteArray("<ROW ID=\"1\" CODE=\"abcde\"/>") << unique
                                                << "line 10: Row 1: the text of field CODE has 5 characters";
    // Four trees, each one character but two UTF-16 units and four bytes in UTF-8, so just a count
    // of whole characters fits the width of 4.
    QTest::newRow("characters beyond the basic plane count once")
        << QByteArray("<ROW ID=\"1\" CODE=\"\xf0\x9f\x8c\xb3\xf0\x9f\x8c\xb3\xf0\x9f\x8c\xb3\xf0\x9f\x8c\xb3\"/>") << unique
        << QString();
}

void TestXmlPacket::openRefusesBrokenRules()
{
    QFETCH(QByteArray, rows);
    QFETCH(QString, indexOptions);
    QFETCH(QString, reason);
    // The format has to be registered before the dataset is asked to read a file of this kind.
    packetformats::add(std::make_shared<XmlPacketFormat>());
    QTemporaryDir dir;
    // Writes a packet around the given rows and returns its bytes for the last comparison. It ends
    // the program on failure because the Qt Test checks return without a value, which this lambda
    // cannot do.
    auto write = [&](const QString &file, const QByteArray &rowData) {
        const QByteArray bytes = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>\n"
                                 "<FIELD attrname=\"ID\" fieldtype=\"i4\"/>\n"
                                 "<FIELD attrname=\"CODE\" fieldtype=\"string\" WIDTH=\"4\"/>\n"
                                 "<FIELD attrname=\"GROUPNO\" fieldtype=\"i4\"/>\n"
                                 "</FIELDS><PARAMS PRIMARY_KEY=\"1\"/>\n"
                                 "<INDEXES><INDEX name=\"UQ_CODE\" fields=\"CODE\" options=\""
            + indexOptions.toUtf8() + "\"/></INDEXES>\n"
                                      "</METADATA>\n"
                                      "<ROWDATA>\n"
            + rowData + "\n</ROWDATA></DATAPACKET>\n";   // rows on line 10
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(file));
        return bytes;
    };
    const QString file = dir.filePath("cdsKEYS.xml");
    const QByteArray bytes = write(file, rows);

    ClientDataSet ds(QStringLiteral("ClientDataSet_Keys"));
    // Defined while the dataset is still closed and without fields.
    ds.addIndex(QStringLiteral("X1GROUPNO"), QStringLiteral("GROUPNO"), ixUnique);
    ds.setFileName(file);
    if (reason.isEmpty()) {
        ds.open();
        QVERIFY(ds.recordCount() > 0);
        return;
    }
    // Opening by file name and loading explicitly must refuse the file the same way.
    for (const bool load : {false, true}) {
        try {
            load ? ds.loadFromFile(file) : ds.open();
            QFAIL("the file was opened");
        } catch (const core::Exception &e) {
            const QString line = reason.section(QStringLiteral(": "), 0, 0);
            const bool placed = line.startsWith(QLatin1String("line "));
            QVERIFY2(e.message().startsWith(file + (placed ? ", " + line + ", column " : QStringLiteral(": "))),
                     qPrintable(e.message()));
            QVERIFY2(e.message().contains(placed ? reason.section(QStringLiteral(": "), 1) : reason), qPrintable(e.message()));
        }
        // The fields would have come from the file, so after a refusal none may be left, neither
        // live nor as definitions.
        QVERIFY(!ds.isActive());
        QCOMPARE(ds.fieldCount(), 0);
        QVERIFY(ds.fieldDefs().isEmpty());
    }
    // Loaded into an open dataset, the file leaves it open as it was.
    const QString good = dir.filePath("cdsGOOD.xml");
    write(good, "<ROW ID=\"9\" CODE=\"z\" GROUPNO=\"9\"/>");
    ds.loadFromFile(good);
    // The refused file must not replace what is loaded: the dataset stays open with row 9 from the
    // good file.
    QVERIFY_THROWS_EXCEPTION(core::Exception, ds.loadFromFile(file));
    QVERIFY(ds.isActive());
    QCOMPARE(testsupport::columnText(ds, QStringLiteral("ID")), QStringLiteral("9"));

    // The refused file itself must still hold exactly the bytes that were written at the start.
    QFile in(file);
    QVERIFY(in.open(QIODevice::ReadOnly));
    QCOMPARE(in.readAll(), bytes);
}

// No test here needs a window system, so a plain core application is enough.
QTEST_GUILESS_MAIN(TestXmlPacket)
#include "tst_xmlpacket.moc"

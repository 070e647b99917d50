// The widget-free helpers: text and number helpers, window placement in the
// INI file and the grid-width arithmetic.
#include "global/applicationglobal.h"
#include "platform/core/exception.h"
#include "platform/ini/inifile.h"
#include "ui/formplacement.h"
#include "ui/gridwidth.h"
#include "ui/textnumberhelpers.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Stands in the expected column for a call that must throw. It only works as long as no helper
// returns this text as a normal result.
QString errorText() { return QStringLiteral("<error>"); }

// One helper call from a row of text: numbers and characters are written as
// text in the table, the result comes back as text.
QString callHelper(const QString &helper, const QString &a, const QString &b, const QString &c)
{
    // Only core::Exception becomes the error text. Any other exception passes through and is not
    // mistaken for an expected refusal.
    try {
        // at(0) needs at least one character, so rows for this helper and for ReplaceChar must not
        // leave the character columns empty.
        if (helper == QLatin1String("MakeCharString"))
            return MakeCharString(a.toInt(), b.at(0));
        if (helper == QLatin1String("ReplaceChar"))
            return ReplaceChar(a, b.at(0), c.at(0));
        if (helper == QLatin1String("ReplaceText"))
            return ReplaceText(a, b, c);
        if (helper == QLatin1String("ZeroPadNumber"))
            return ZeroPadNumber(a, b.toInt());
        // 17 significant digits tell any two different doubles apart, so comparing the texts is as
        // strict as comparing the numbers.
        if (helper == QLatin1String("RoundToFormat"))
            return QString::number(RoundToFormat(a, b.toDouble()), 'g', 17);
        // The name in brackets is only a label of this table; it picks the overload that takes a
        // Currency. Text that does not parse as a Currency also ends as the error text.
        if (helper == QLatin1String("RoundToFormat(Currency)")) {
            core::Currency value;
            if (!core::Currency::fromString(b, &value))
                return errorText();
            return RoundToFormat(a, value).toString();
        }
        if (helper == QLatin1String("AppendWord"))
            return AppendWord(a, b);
    } catch (const core::Exception &) {
        return errorText();
    }
    // A misspelt helper name in a row ends here, and since no row expects this text the row fails
    // instead of passing unnoticed.
    return QStringLiteral("<unknown helper>");
}

// The file is opened without text translation, so the line feeds reach the disk as written. It is
// closed when f goes out of scope, so the content is complete before a caller reads it.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for the slot of
// the same name, which then runs once per row, so the two names must stay in step.
class UiHelpersTest : public QObject {
    Q_OBJECT
private slots:
    void textAndNumberHelpers_data();
    void textAndNumberHelpers();
    void roundToFormatIgnoresTheLocale();

    void readPlacement_data();
    void readPlacement();
    void writePlacementKeepsTheKeysAsSpelled();
    void programIniFileIsBesideTheProgram();

    void gridWidth_data();
    void gridWidth();
    void centredGridLeft_data();
    void centredGridLeft();
    void shrunkColumnWidths_data();
    void shrunkColumnWidths();
};

void UiHelpersTest::textAndNumberHelpers_data()
{
    QTest::addColumn<QString>("helper");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("c");
    QTest::addColumn<QString>("expected");

    // Keeps the column order in one place: the values must be streamed in the order the columns
    // were added. Helpers with fewer arguments get empty text for the rest.
    auto row = [](const char *name, const char *helper, const QString &a, const QString &b, const QString &c,
                  const QString &expected) {
        QTest::newRow(name) << QString::fromLatin1(helper) << a << b << c << expected;
    };

    row("MakeCharString 3", "MakeCharString", "3", "*", "", "***");
    row("MakeCharString 0 is empty", "MakeCharString", "0", "*", "", "");
    row("MakeCharString 255", "MakeCharString", "255", "-", "", QString(255, QLatin1Char('-')));

    row("ReplaceChar every one", "ReplaceChar", "a/b/c/", "/", "\\", "a\\b\\c\\");
    row("ReplaceChar none present", "ReplaceChar", "abc", "/", "\\", "abc");

    // The help and report file names come from the program's name in capitals.
    row("ReplaceText help file", "ReplaceText", "VERDANTA.EXE", ".EXE", ".chm", "VERDANTA.chm");
    row("ReplaceText report file", "ReplaceText", "/opt/v/VERDANTA.EXE", ".EXE", ".rav", "/opt/v/VERDANTA.rav");
    row("ReplaceText caption", "ReplaceText", "Plant Id", " Id", "", "Plant");
    row("ReplaceText is case-sensitive", "ReplaceText", "verdanta.exe", ".EXE", ".chm", "verdanta.exe");
    // Repeated until gone: a removal that brings " Id" together again removes it too.
    row("ReplaceText repeats", "ReplaceText", "x  IdId", " Id", "", "x");
    // Each replacement can make a new match: "aab" becomes "ab", which becomes "b".
    row("ReplaceText repeats shrinking", "ReplaceText", "aab", "ab", "b", "b");
    // An empty search text would match everywhere, so the text is expected back unchanged.
    row("ReplaceText empty old", "ReplaceText", "abc", "", "x", "abc");
    // Replacing until nothing is left could not end here, since each "bb" holds "b" again; an
    // exception is expected instead.
    row("ReplaceText new holds old", "ReplaceText", "abc", "b", "bb", errorText());
    // The new text does not hold "ab" itself, yet its neighbours keep forming it: "aab", "abbaa",
    // "bbaabaa" and so on, ever longer. Checking only whether new holds old would miss this case.
    row("ReplaceText never ends", "ReplaceText", "aab", "ab", "bbaa", errorText());
    // A match that reappears is not an error in itself: "abb" becomes "xab", then "xxa", where no
    // "ab" is left.
    row("ReplaceText recreated then gone", "ReplaceText", "abb", "ab", "xa", "xxa");

    row("ZeroPadNumber 42 width 5", "ZeroPadNumber", "42", "5", "", "00042");
    // Text that is not a whole number counts as 0 and is padded like any other, without an error.
    row("ZeroPadNumber no number", "ZeroPadNumber", "abc", "3", "", "000");
    row("ZeroPadNumber wider than width", "ZeroPadNumber", "123456", "3", "", "123456");
    // The width counts digits only. The minus comes on top, so width 5 gives six characters.
    row("ZeroPadNumber minus stays in front", "ZeroPadNumber", "-42", "5", "", "-00042");
    row("ZeroPadNumber blanks around", "ZeroPadNumber", " 7 ", "2", "", "07");
    row("ZeroPadNumber empty text", "ZeroPadNumber", "", "3", "", "000");
    row("ZeroPadNumber decimal is no whole number", "ZeroPadNumber", "4.2", "3", "", "000");
    // The value is above 2147483647, the largest 32-bit int, and so is treated like text that is
    // no number.
    row("ZeroPadNumber beyond int", "ZeroPadNumber", "99999999999", "3", "", "000");
    row("ZeroPadNumber width 0 keeps the digit", "ZeroPadNumber", "0", "0", "", "0");

    row("RoundToFormat 0.126", "RoundToFormat", "0.00", "0.126", "", "0.13");
    // 0.125 is held exactly in binary, so this is a true tie and not a matter of how the value is
    // stored.
    row("RoundToFormat tie away from zero", "RoundToFormat", "0.00", "0.125", "", "0.13");
    row("RoundToFormat negative tie", "RoundToFormat", "0.00", "-0.125", "", "-0.13");
    row("RoundToFormat below half", "RoundToFormat", "0.00", "0.1249", "", "0.12");
    // 1.005 is stored a little below 1.005; shown at 15 digits it is 1.005.
    row("RoundToFormat as displayed", "RoundToFormat", "0.00", "1.005", "", "1.01");
    row("RoundToFormat price", "RoundToFormat", "0.0000", "12.345678", "", "12.3457");
    // 0.03125 is 1/32, again exact, which makes it a true tie at the fourth decimal.
    row("RoundToFormat price tie", "RoundToFormat", "0.0000", "0.03125", "", "0.0313");
    row("RoundToFormat whole", "RoundToFormat", "0", "2.5", "", "3");
    // A # after the point counts as a decimal just like a 0, so "0.0#" rounds to two places.
    row("RoundToFormat optional digits count", "RoundToFormat", "0.0#", "3.14159", "", "3.14");
    row("RoundToFormat carry", "RoundToFormat", "0.00", "9.999", "", "10");
    row("RoundToFormat tiny to zero", "RoundToFormat", "0.00", "0.004", "", "0");
    row("RoundToFormat large", "RoundToFormat", "0.00", "123456789.125", "", "123456789.13");
    // The Currency results are compared as text, so these rows also fix how the value is written:
    // without trailing zeros, and "3" for a whole number.
    row("RoundToFormat(Currency) tie", "RoundToFormat(Currency)", "0.00", "0.125", "", "0.13");
    row("RoundToFormat(Currency) negative tie", "RoundToFormat(Currency)", "0.00", "-0.125", "", "-0.13");
    row("RoundToFormat(Currency) below half", "RoundToFormat(Currency)", "0.00", "0.1249", "", "0.12");
    row("RoundToFormat(Currency) price kept", "RoundToFormat(Currency)", "0.0000", "1.2345", "", "1.2345");
    row("RoundToFormat(Currency) whole", "RoundToFormat(Currency)", "0", "2.5", "", "3");

    row("AppendWord to empty", "AppendWord", "", "  word  ", "", "word");
    // The word is trimmed first; if nothing remains, no separating blank is added either.
    row("AppendWord blank word", "AppendWord", "text", "   ", "", "text");
    row("AppendWord with blank", "AppendWord", "text", " word ", "", "text word");
    row("AppendWord both empty", "AppendWord", "", "", "", "");
}

void UiHelpersTest::textAndNumberHelpers()
{
    QFETCH(QString, helper);
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, c);
    QFETCH(QString, expected);
    if (helper == QLatin1String("RoundToFormat") && expected != errorText())
        QCOMPARE(callHelper(helper, a, b, c), QString::number(expected.toDouble(), 'g', 17));
    else
        QCOMPARE(callHelper(helper, a, b, c), expected);
}

void UiHelpersTest::roundToFormatIgnoresTheLocale()
{
    // German writes a decimal comma, which would upset a helper that goes through locale-dependent
    // text. The default locale is put back before the comparison, since a failing QCOMPARE returns
    // at once and would leave German set for the tests that follow.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const double german = RoundToFormat(QStringLiteral("0.00"), 0.126);
    QLocale::setDefault(saved);
    QCOMPARE(german, 0.13);
}

void UiHelpersTest::readPlacement_data()
{
    QTest::addColumn<QByteArray>("content");   // empty: no file at all
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    QTest::addColumn<bool>("position");

    // The designed placement is 300 x 400 at (10, 20).
    QTest::newRow("missing file: designed, centred") << QByteArray() << 300 << 400 << 10 << 20 << true;
    // The section of another form must not be used, even though it holds a key of the same name.
    QTest::newRow("missing section: designed, centred")
        << QByteArray("[Form_Other]\n(TForm)_Height=1\n") << 300 << 400 << 10 << 20 << true;
    QTest::newRow("position 0: stored left and top")
        << QByteArray("[Form_Vendor]\n(TForm)_Height=500\n(TForm)_Width=640\n(TForm)_Left=77\n"
                      "(TForm)_Top=88\n(TForm)_Position=0\n")
        << 500 << 640 << 77 << 88 << false;
    // Left and top are still read when the form is to be centred; the flag does not discard them.
    QTest::newRow("position 1: centred")
        << QByteArray("[Form_Vendor]\n(TForm)_Height=500\n(TForm)_Width=640\n(TForm)_Left=77\n"
                      "(TForm)_Top=88\n(TForm)_Position=1\n")
        << 500 << 640 << 77 << 88 << true;
    // Each key falls back by itself: left comes from the file, the others from the designed
    // placement, including its centred flag.
    QTest::newRow("position missing: centred")
        << QByteArray("[Form_Vendor]\n(TForm)_Left=5\n") << 300 << 400 << 5 << 20 << true;
    // "tall" gives the designed height of 300, while the valid position in the same section is
    // still taken.
    QTest::newRow("no number: designed")
        << QByteArray("[Form_Vendor]\n(TForm)_Height=tall\n(TForm)_Position=0\n") << 300 << 400 << 10 << 20
        << false;
}

void UiHelpersTest::readPlacement()
{
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Verdanta.ini"));
    // An empty content column leaves the file uncreated, so that row reads from a path where
    // nothing exists.
    if (!content.isEmpty())
        writeFile(path, content);
    const ini::IniFile file(path);
    // The members are filled by position: height, width, left, top, and then whether the form is
    // centred.
    const FormPlacement designed{300, 400, 10, 20, true};
    const FormPlacement read = FormPlacement::Read(file, QStringLiteral("Form_Vendor"), designed);
    QTEST(read.Height, "height");
    QTEST(read.Width, "width");
    QTEST(read.Left, "left");
    QTEST(read.Top, "top");
    QTEST(read.Position, "position");
}

void UiHelpersTest::writePlacementKeepsTheKeysAsSpelled()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Verdanta.ini"));
    {
        // The block ends the life of the writing object, so the checks below see only what
        // updateFile put on disk.
        ini::IniFile file(path);
        FormPlacement{480, 720, -8, 33, false}.Write(file, QStringLiteral("Form_Vendor"));
        FormPlacement{100, 200, 1, 2, true}.Write(file, QStringLiteral("Form_Main"));
        file.updateFile();
    }
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    // The raw bytes are compared because reading back through IniFile would not show a change in
    // spelling or key order. Using contains leaves open which section comes first and what stands
    // between them.
    QVERIFY2(text.contains("[Form_Vendor]\n(TForm)_Height=480\n(TForm)_Width=720\n(TForm)_Left=-8\n"
                           "(TForm)_Top=33\n(TForm)_Position=0\n"),
             text.constData());
    QVERIFY2(text.contains("[Form_Main]\n(TForm)_Height=100\n(TForm)_Width=200\n(TForm)_Left=1\n"
                           "(TForm)_Top=2\n(TForm)_Position=1\n"),
             text.constData());

    // Reading back gives what was written.
    const ini::IniFile again(path);
    // The fallback is an empty placement, so the values have to come from the file. The extra
    // parentheses keep the macro from splitting the braces at their commas.
    QCOMPARE(FormPlacement::Read(again, QStringLiteral("Form_Vendor"), {}), (FormPlacement{480, 720, -8, 33, false}));
}

void UiHelpersTest::programIniFileIsBesideTheProgram()
{
    // ApplicationFolder is shared by the whole program, so it is restored before the comparison,
    // which returns early on failure. The folder ends with a slash, as the name is joined straight
    // onto it.
    const QString saved = ApplicationGlobal::ApplicationFolder;
    ApplicationGlobal::ApplicationFolder = QStringLiteral("/opt/verdanta/");
    const QString name = ProgramIniFileName();
    ApplicationGlobal::ApplicationFolder = saved;
    QCOMPARE(name, QStringLiteral("/opt/verdanta/")
                 + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + QStringLiteral(".ini"));
}

void UiHelpersTest::gridWidth_data()
{
    QTest::addColumn<int>("b1");
    QTest::addColumn<int>("b2");
    QTest::addColumn<bool>("indicator");
    QTest::addColumn<int>("indicatorWidth");
    QTest::addColumn<QVector<int>>("columns");
    QTest::addColumn<int>("expected");

    // Borders: 2 + 4 of slack when the bar takes no room, else both differences.
    QTest::newRow("bar takes no room, one column") << 2 << 2 << false << 0 << QVector<int>{50} << 56;
    // 2 + 19 + 50 = 71: a single column gets no grid-line pixel.
    QTest::newRow("bar takes room, one column") << 2 << 19 << false << 0 << QVector<int>{50} << 71;
    // One pixel of grid line per data column once there are two or more.
    QTest::newRow("three columns") << 2 << 19 << false << 0 << QVector<int>{50, 60, 70} << 204;
    // The indicator adds its width but no grid-line pixel.
    QTest::newRow("three columns and indicator") << 2 << 19 << true << 11 << QVector<int>{50, 60, 70} << 215;
    // 2 + 19 + 50 + 60 and two grid lines make 133; the 11 is ignored while the indicator is off.
    QTest::newRow("indicator hidden is not counted") << 2 << 19 << false << 11 << QVector<int>{50, 60} << 133;
    // Only the borders and the indicator remain: 2 + 4 + 11 = 17.
    QTest::newRow("no columns") << 2 << 2 << true << 11 << QVector<int>{} << 17;
}

void UiHelpersTest::gridWidth()
{
    QFETCH(int, b1);
    QFETCH(int, b2);
    QFETCH(bool, indicator);
    QFETCH(int, indicatorWidth);
    QFETCH(QVector<int>, columns);
    QTEST(GridWidthFor({b1, b2, indicator, indicatorWidth, columns}), "expected");
}

void UiHelpersTest::centredGridLeft_data()
{
    QTest::addColumn<int>("centringWidth");
    QTest::addColumn<int>("gridWidth");
    QTest::addColumn<int>("expected");
    QTest::newRow("even") << 600 << 204 << 198;
    // 601 - 204 = 397, and half of that, 198.5, becomes 198.
    QTest::newRow("odd drops the half") << 601 << 204 << 198;
    // 100 - 205 = -105, and half of that becomes -52, not -53, as C++ integer division cuts
    // towards zero. A shift or a rounding down would change this row.
    QTest::newRow("wider grid goes left, towards zero") << 100 << 205 << -52;
}

void UiHelpersTest::centredGridLeft()
{
    QFETCH(int, centringWidth);
    QFETCH(int, gridWidth);
    QTEST(CentredGridLeft(centringWidth, gridWidth), "expected");
}

// Columns shrink only by what the total exceeds the room. In the shared-surplus row 220 must fit
// 190: the 30 too many are split over surpluses of 40, 20 and 0, so the columns give 20, 10 and 0.
void UiHelpersTest::shrunkColumnWidths_data()
{
    QTest::addColumn<QVector<int>>("widths");
    QTest::addColumn<QVector<int>>("floors");
    QTest::addColumn<int>("room");
    QTest::addColumn<QVector<int>>("expected");
    QTest::newRow("room enough: unchanged") << QVector<int>{100, 50} << QVector<int>{60, 50} << 200
                                            << QVector<int>{100, 50};
    // Each gives in proportion to what it has above its floor.
    QTest::newRow("the surplus shared") << QVector<int>{100, 80, 40} << QVector<int>{60, 60, 40} << 190
                                        << QVector<int>{80, 70, 40};
    // 140 must fit 131, so 9 pixels go from two equal surpluses of 10. Each share is 4.5; the
    // first column gives 4 and the last 5, so that the sum meets the room exactly.
    QTest::newRow("rounding taken from the last that can give")
        << QVector<int>{70, 70} << QVector<int>{60, 60} << 131 << QVector<int>{66, 65};
    // Never below a floor: what does not fit scrolls.
    QTest::newRow("not enough surplus") << QVector<int>{100, 50} << QVector<int>{90, 50} << 100
                                        << QVector<int>{90, 50};
    // There is no surplus at all, so a share cannot be worked out by dividing by it. The widths
    // stay at 130 although the room is 100.
    QTest::newRow("every column at its floor") << QVector<int>{80, 50} << QVector<int>{80, 50} << 100
                                               << QVector<int>{80, 50};
}

void UiHelpersTest::shrunkColumnWidths()
{
    QFETCH(QVector<int>, widths);
    QFETCH(QVector<int>, floors);
    QFETCH(int, room);
    QTEST(ShrunkColumnWidths(widths, floors, room), "expected");
}

// The guiless main creates a QCoreApplication, which applicationFilePath needs, and lets the tests
// run without a display. A test that creates a widget would need QTEST_MAIN instead.
QTEST_GUILESS_MAIN(UiHelpersTest)
#include "tst_uihelpers.moc"

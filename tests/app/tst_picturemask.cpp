/*
 * Runs the picture mask checker over tables of masks and texts and compares the state it gives.
 * Some masks come from LocaleFormats, for a locale with a decimal point and one with a decimal
 * comma; the others are written out to try the grammar itself. QtTest calls each test once for
 * each row that its _data partner adds. Masks with broken syntax have a table of their own and
 * must throw.
 */
#include "apptests.h"

#include "app/global/localeformats.h"
#include "app/global/picturemask.h"

#include <QtTest>

// addColumn and QFETCH carry values by their meta type, so the enum has to be declared to Qt
// before the tests use it as a column.
Q_DECLARE_METATYPE(PictureMaskState)

class PictureMaskTest : public QObject {
    Q_OBJECT
private slots:
    void check_data();
    void check();
    void malformedMasks_data();
    void malformedMasks();
};

void PictureMaskTest::check_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("text");
    QTest::addColumn<PictureMaskState>("state");

    const auto A = PictureMaskState::Acceptable;
    const auto I = PictureMaskState::Intermediate;
    const auto X = PictureMaskState::Invalid;
    const LocaleFormats us = LocaleFormats::FromLocale(QLocale("en_US"));
    const LocaleFormats de = LocaleFormats::FromLocale(QLocale("de_DE"));

    QTest::newRow("3 digits") << us.MaskInteger3 << "123" << A;
    QTest::newRow("1 digit") << us.MaskInteger3 << "7" << A;
    QTest::newRow("4 digits refused by a 3-digit mask") << us.MaskInteger3 << "1234" << X;
    // The mask needs at least one digit, so the empty text is only the start of a match:
    // Intermediate, not Invalid.
    QTest::newRow("empty is not a number yet") << us.MaskInteger3 << "" << I;
    QTest::newRow("letter") << us.MaskInteger3 << "1a" << X;
    QTest::newRow("sign") << us.MaskInteger3 << "-1" << X;
    QTest::newRow("non-ASCII digits") << us.MaskInteger3 << QString::fromUtf8("\u0661\u0662") << X;
    QTest::newRow("9 digits") << us.MaskInteger9 << "123456789" << A;
    QTest::newRow("10 digits") << us.MaskInteger9 << "1234567890" << X;

    QTest::newRow("3.2 whole and decimals") << us.MaskDecimal3_2 << "123.45" << A;
    QTest::newRow("3.2 decimal part optional") << us.MaskDecimal3_2 << "12." << A;
    QTest::newRow("3.2 one decimal") << us.MaskDecimal3_2 << "12.5" << A;
    QTest::newRow("3.2 three decimals") << us.MaskDecimal3_2 << "12.345" << X;
    QTest::newRow("3.2 no whole digit") << us.MaskDecimal3_2 << ".5" << X;
    QTest::newRow("3.2 comma in a point locale") << us.MaskDecimal3_2 << "12,5" << X;
    QTest::newRow("3.2 comma locale") << de.MaskDecimal3_2 << "12,5" << A;
    QTest::newRow("3.2 point in a comma locale") << de.MaskDecimal3_2 << "12.5" << X;
    // The decimal character is optional on its own, so the decimals may
    // follow the whole digits directly: the mask reads five digits.
    QTest::newRow("3.2 five digits") << us.MaskDecimal3_2 << "12345" << A;
    // Three whole places and two decimal places make five; the sixth digit has no place left.
    QTest::newRow("3.2 six digits") << us.MaskDecimal3_2 << "123456" << X;
    QTest::newRow("3.3 three decimals") << de.MaskDecimal3_3 << "1,234" << A;
    QTest::newRow("7.2 seven whole digits") << us.MaskDecimal7_2 << "1234567.89" << A;
    QTest::newRow("7.4 four decimals") << us.MaskDecimal7_4 << "1.2345" << A;
    QTest::newRow("7.4 five decimals") << us.MaskDecimal7_4 << "1.23456" << X;

    // The grammar itself.
    QTest::newRow("literal after ;") << "#;##" << "1#2" << A;
    // The mask reads as a digit, a literal # and a digit, so the 3 in "132" fails at the second
    // place.
    QTest::newRow("literal digit sign is not a digit") << "#;##" << "132" << X;
    QTest::newRow("literal bracket") << "#;[#" << "1[2" << A;
    QTest::newRow("plain character stands for itself") << "##-##" << "12-34" << A;
    QTest::newRow("plain character required") << "##-##" << "1234" << X;
    QTest::newRow("nested optional parts") << "#[#[#]]" << "123" << A;
    // The text takes the outer part with its x and leaves out the inner digit.
    QTest::newRow("inner part needs the outer") << "#[x[#]]" << "1x" << A;
    QTest::newRow("prefix of a match") << "###" << "12" << I;
    QTest::newRow("prefix before a literal") << "##-##" << "12-" << I;
    QTest::newRow("empty mask, empty text") << "" << "" << A;
}

void PictureMaskTest::check()
{
    QFETCH(QString, mask);
    QFETCH(QString, text);
    QFETCH(PictureMaskState, state);
    QCOMPARE(CheckPictureMask(mask, text), state);
    // The yes-or-no form must agree with the state: text that is merely Intermediate counts as no
    // match.
    QCOMPARE(MatchesPictureMask(mask, text), state == PictureMaskState::Acceptable);
}

void PictureMaskTest::malformedMasks_data()
{
    QTest::addColumn<QString>("mask");
    QTest::newRow("unclosed") << "#[#";
    QTest::newRow("unopened") << "#]";
    QTest::newRow("trailing ;") << "#;";
}

void PictureMaskTest::malformedMasks()
{
    QFETCH(QString, mask);
    // The mask is parsed in the constructor, so the exception comes before there is any text to
    // check.
    QVERIFY_THROWS_EXCEPTION(EPictureMask, PictureMaskExpression(mask));
}

int runPictureMaskTests(int argc, char **argv)
{
    PictureMaskTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_picturemask.moc"

/*
 * Runs one table of masks, texts and expected states through PictureMask directly and again
 * through PictureMaskValidator, so a row that changes must hold for both. Acceptable means the
 * text fills the mask, Intermediate that more typing still could, Invalid that no continuation
 * can. Separate tests expect malformed masks to throw from either constructor, and type keys into
 * a real QLineEdit to see which characters survive. QTest finds the private slots by name and
 * calls each _data slot before its test.
 */
#include "widgetstests.h"

#include "platform/core/picturemask.h"
#include "platform/widgets/picturemaskvalidator.h"

#include <QLineEdit>
#include <QtTest>

using core::PictureMask;
using widgets::PictureMaskValidator;

// Lets the enum travel through the QVariant-like storage of QTest's data table, which addColumn
// and QFETCH use. It has to stand at namespace scope, ahead of those uses.
Q_DECLARE_METATYPE(PictureMask::State)

// The one mask engine (core) and the validator the edits carry over it.
class PictureMaskTest : public QObject {
    Q_OBJECT
private slots:
    void check_data();
    void check();
    // Shares the table with check(), so a new row there is tested against the validator too.
    void validate_data() { check_data(); }
    void validate();
    void malformedMask_data();
    void malformedMask();
    void typingKeepsOnlyWhatTheMaskAllows();
    void installAndRemove();
};

void PictureMaskTest::check_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("text");
    QTest::addColumn<PictureMask::State>("state");

    const auto A = PictureMask::State::Acceptable;
    const auto I = PictureMask::State::Intermediate;
    const auto X = PictureMask::State::Invalid;
    // The program's own masks, as the locale formats build them.
    const QString int3 = QStringLiteral("#[#][#]");
    const QString int9 = QStringLiteral("#[#][#][#][#][#][#][#][#]");
    // The mark ; makes the next character a literal. Each bracket is optional by itself, so 1 to 3
    // digits, a point and up to 2 digits may each be cut short.
    const QString dec3_2 = QStringLiteral("#[#][#][;.][#][#]");
    const QString dec3_2comma = QStringLiteral("#[#][#][;,][#][#]");
    const QString dec3_3comma = QStringLiteral("#[#][#][;,][#][#][#]");
    const QString dec7_2 = QStringLiteral("#[#][#][#][#][#][#][;.][#][#]");
    const QString dec7_4 = QStringLiteral("#[#][#][#][#][#][#][;.][#][#][#][#]");

    QTest::newRow("integer: empty is a start") << int3 << "" << I;
    QTest::newRow("integer: one digit") << int3 << "7" << A;
    QTest::newRow("integer: three digits") << int3 << "123" << A;
    QTest::newRow("integer: four digits") << int3 << "1234" << X;
    QTest::newRow("integer: letter") << int3 << "1a" << X;
    QTest::newRow("integer: sign") << int3 << "-1" << X;
    // Arabic-Indic digits are digits to Unicode, but # takes only 0 to 9.
    QTest::newRow("integer: non-ASCII digits") << int3 << QString::fromUtf8("\u0661\u0662") << X;
    QTest::newRow("integer 9: nine digits") << int9 << "123456789" << A;
    QTest::newRow("integer 9: ten digits") << int9 << "1234567890" << X;

    QTest::newRow("decimal: whole and two decimals") << dec3_2 << "123.45" << A;
    // Already complete, not Intermediate: the third digit and both decimals are optional, so
    // nothing required is left after the point.
    QTest::newRow("decimal: point typed, decimals to come") << dec3_2 << "12." << A;
    QTest::newRow("decimal: one decimal") << dec3_2 << "12.5" << A;
    QTest::newRow("decimal: three decimals") << dec3_2 << "12.345" << X;
    // The first # is outside any bracket, so a leading point has no place to go.
    QTest::newRow("decimal: no whole digit") << dec3_2 << ".5" << X;
    QTest::newRow("decimal: two points") << dec3_2 << "1.2.3" << X;
    QTest::newRow("decimal: comma in a point mask") << dec3_2 << "12,5" << X;
    // The point is optional on its own, so decimals may follow the whole
    // digits directly: the mask takes five digits in a row.
    QTest::newRow("decimal: five digits") << dec3_2 << "12345" << A;
    QTest::newRow("decimal: six digits") << dec3_2 << "123456" << X;
    QTest::newRow("comma mask: comma") << dec3_2comma << "12,5" << A;
    QTest::newRow("comma mask: point") << dec3_2comma << "12.5" << X;
    QTest::newRow("comma mask: three decimals") << dec3_3comma << "1,234" << A;
    QTest::newRow("decimal 7.2: seven whole digits") << dec7_2 << "1234567.89" << A;
    QTest::newRow("decimal 7.4: four decimals") << dec7_4 << "1.2345" << A;
    QTest::newRow("decimal 7.4: five decimals") << dec7_4 << "1.23456" << X;

    // The grammar itself.
    QTest::newRow("literal in the middle: before it") << "##;-##" << "12" << I;
    QTest::newRow("literal in the middle: typed") << "##;-##" << "12-" << I;
    QTest::newRow("literal in the middle: complete") << "##;-##" << "12-34" << A;
    // The 3 stands where the dash is required; no further typing can repair that, hence Invalid
    // rather than Intermediate.
    QTest::newRow("literal in the middle: missing") << "##;-##" << "123" << X;
    QTest::newRow("plain character stands for itself") << "##-##" << "12-34" << A;
    QTest::newRow("plain character required") << "##-##" << "1234" << X;
    QTest::newRow("escaped hash is a literal") << ";#" << "#" << A;
    QTest::newRow("escaped hash is no digit") << ";#" << "1" << X;
    // The mark covers one character only: digit, literal #, digit.
    QTest::newRow("escaped hash between digits") << "#;##" << "1#2" << A;
    QTest::newRow("escaped bracket") << "#;[#" << "1[2" << A;
    QTest::newRow("plain letter literal") << "A#" << "A1" << A;
    QTest::newRow("literals keep their case") << "A#" << "a1" << X;
    QTest::newRow("nested optional parts") << "#[#[#]]" << "123" << A;
    QTest::newRow("inner part needs the outer") << "#[x[#]]" << "1x" << A;
    // After the 1 the optional part can only begin with x, so the inner # is out of reach for the
    // 2.
    QTest::newRow("inner part without the outer") << "#[x[#]]" << "12" << X;
    QTest::newRow("prefix of a match") << "###" << "12" << I;
    QTest::newRow("optional only: empty matches") << "[#]" << "" << A;
    // The empty mask is no mask (the controls take "" to remove theirs), so
    // it takes any text rather than only the empty one.
    QTest::newRow("empty mask, empty text") << "" << "" << A;
    QTest::newRow("empty mask takes anything") << "" << "any text" << A;
}

void PictureMaskTest::check()
{
    QFETCH(QString, mask);
    QFETCH(QString, text);
    QFETCH(PictureMask::State, state);
    const PictureMask compiled(mask);
    QCOMPARE(compiled.check(text), state);
    // An unfinished text is no match: Intermediate must give false just as Invalid does.
    QCOMPARE(compiled.matches(text), state == PictureMask::State::Acceptable);
}

void PictureMaskTest::validate()
{
    QFETCH(QString, mask);
    QFETCH(QString, text);
    QFETCH(PictureMask::State, state);
    const QValidator::State expected = state == PictureMask::State::Acceptable     ? QValidator::Acceptable
                                       : state == PictureMask::State::Intermediate ? QValidator::Intermediate
                                                                                    : QValidator::Invalid;
    PictureMaskValidator validator(mask);
    // validate() takes the cursor by reference, so it needs a variable; the end of the text is
    // where typing leaves it.
    int pos = int(text.size());
    QCOMPARE(validator.validate(text, pos), expected);
}

void PictureMaskTest::malformedMask_data()
{
    QTest::addColumn<QString>("mask");
    QTest::newRow("unclosed bracket") << "#[#";
    QTest::newRow("closing bracket alone") << "#]";
    QTest::newRow("trailing literal mark") << "#;";
}

void PictureMaskTest::malformedMask()
{
    QFETCH(QString, mask);
    // Braces matter: as a statement, PictureMask(mask) would declare a new variable called mask
    // instead of compiling the text.
    QVERIFY_THROWS_EXCEPTION(core::PictureMaskError, PictureMask{mask});
    QVERIFY_THROWS_EXCEPTION(core::PictureMaskError, PictureMaskValidator{mask});
}

void PictureMaskTest::typingKeepsOnlyWhatTheMaskAllows()
{
    QLineEdit edit;
    // setValidator() takes no ownership; the edit as parent deletes the validator.
    edit.setValidator(new PictureMaskValidator(QStringLiteral("#[#][#][;.][#][#]"), &edit));
    // Each key is validated against the text so far: "12a" is refused and the a dropped, then
    // "12.34" fills the mask and the 5 is refused.
    QTest::keyClicks(&edit, QStringLiteral("12a.345"));
    QCOMPARE(edit.text(), QStringLiteral("12.34"));
    QVERIFY(edit.hasAcceptableInput());
}

void PictureMaskTest::installAndRemove()
{
    QLineEdit edit;
    PictureMaskValidator::install(&edit, QStringLiteral("##"));
    QCOMPARE(PictureMaskValidator::maskOf(&edit), QStringLiteral("##"));
    QTest::keyClicks(&edit, QStringLiteral("1x2"));
    QCOMPARE(edit.text(), QStringLiteral("12"));
    // An empty mask takes the validator off the edit, after which maskOf() reports an empty
    // string.
    PictureMaskValidator::install(&edit, QString());
    QVERIFY(edit.validator() == nullptr);
    QCOMPARE(PictureMaskValidator::maskOf(&edit), QString());
}

int runPictureMaskTests(int argc, char **argv)
{
    PictureMaskTest test;
    // Returns the count of failed tests, 0 for success. The line edits need a QApplication, which
    // the caller must have created.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_picturemask.moc"

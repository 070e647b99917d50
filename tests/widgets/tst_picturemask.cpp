#include "widgetstests.h"

#include "platform/widgets/picturemaskvalidator.h"

#include <QLineEdit>
#include <QtTest>

using widgets::PictureMaskValidator;

class PictureMaskTest : public QObject {
    Q_OBJECT
private slots:
    void validate_data();
    void validate();
    void malformedMask_data();
    void malformedMask();
    void typingKeepsOnlyWhatTheMaskAllows();
};

void PictureMaskTest::validate_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("state");

    const int A = QValidator::Acceptable;
    const int I = QValidator::Intermediate;
    const int X = QValidator::Invalid;
    const QString int3 = QStringLiteral("#[#][#]");
    const QString dec3_2 = QStringLiteral("#[#][#][;.][#][#]");
    const QString dec3_2comma = QStringLiteral("#[#][#][;,][#][#]");

    QTest::newRow("integer: empty is a start") << int3 << "" << I;
    QTest::newRow("integer: one digit") << int3 << "7" << A;
    QTest::newRow("integer: three digits") << int3 << "123" << A;
    QTest::newRow("integer: four digits") << int3 << "1234" << X;
    QTest::newRow("integer: letter") << int3 << "1a" << X;
    QTest::newRow("integer: sign") << int3 << "-1" << X;
    QTest::newRow("integer: non-ASCII digits") << int3 << QString::fromUtf8("\u0661\u0662") << X;
    QTest::newRow("decimal: whole and two decimals") << dec3_2 << "123.45" << A;
    QTest::newRow("decimal: point typed, decimals to come") << dec3_2 << "12." << A;
    QTest::newRow("decimal: one decimal") << dec3_2 << "12.5" << A;
    QTest::newRow("decimal: three decimals") << dec3_2 << "12.345" << X;
    QTest::newRow("decimal: no whole digit") << dec3_2 << ".5" << X;
    QTest::newRow("decimal: two points") << dec3_2 << "1.2.3" << X;
    // The point is optional on its own, so decimals may follow the whole
    // digits directly: the mask takes five digits in a row.
    QTest::newRow("decimal: five digits") << dec3_2 << "12345" << A;
    QTest::newRow("decimal: six digits") << dec3_2 << "123456" << X;
    QTest::newRow("comma mask: comma") << dec3_2comma << "12,5" << A;
    QTest::newRow("comma mask: point") << dec3_2comma << "12.5" << X;
    QTest::newRow("literal in the middle: before it") << "##;-##" << "12" << I;
    QTest::newRow("literal in the middle: typed") << "##;-##" << "12-" << I;
    QTest::newRow("literal in the middle: complete") << "##;-##" << "12-34" << A;
    QTest::newRow("literal in the middle: missing") << "##;-##" << "123" << X;
    QTest::newRow("escaped hash is a literal") << ";#" << "#" << A;
    QTest::newRow("escaped hash is no digit") << ";#" << "1" << X;
    QTest::newRow("plain letter literal") << "A#" << "A1" << A;
    QTest::newRow("literals keep their case") << "A#" << "a1" << X;
    QTest::newRow("nested optional parts") << "#[#[#]]" << "123" << A;
    QTest::newRow("optional only: empty matches") << "[#]" << "" << A;
    QTest::newRow("empty mask takes anything") << "" << "any text" << A;
}

void PictureMaskTest::validate()
{
    QFETCH(QString, mask);
    QFETCH(QString, text);
    QFETCH(int, state);
    PictureMaskValidator validator(mask);
    int pos = int(text.size());
    QCOMPARE(int(validator.validate(text, pos)), state);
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
    QVERIFY_THROWS_EXCEPTION(widgets::PictureMaskError, PictureMaskValidator{mask});
}

void PictureMaskTest::typingKeepsOnlyWhatTheMaskAllows()
{
    QLineEdit edit;
    edit.setValidator(new PictureMaskValidator(QStringLiteral("#[#][#][;.][#][#]"), &edit));
    QTest::keyClicks(&edit, QStringLiteral("12a.345"));
    QCOMPARE(edit.text(), QStringLiteral("12.34"));
    QVERIFY(edit.hasAcceptableInput());
}

int runPictureMaskTests(int argc, char **argv)
{
    PictureMaskTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_picturemask.moc"

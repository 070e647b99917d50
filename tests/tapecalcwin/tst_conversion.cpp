// Unit conversion from the calculator window: the Convert button, its
// inversion, and the Convert options window that chooses the units.
#include "support_calcwindow.h"

#include "tapecalc/tapelist.h"
#include "tapecalc/windows/convform.h"

#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Top-level items are categories and their children are units. An empty unit asks for the category
// node itself, and a name that is not found gives null.
QTreeWidgetItem *UnitNode(QTreeWidget *tree, const QString &category, const QString &unit)
{
    for (int c = 0; c < tree->topLevelItemCount(); ++c) {
        QTreeWidgetItem *node = tree->topLevelItem(c);
        if (node->text(0) != category)
            continue;
        if (unit.isEmpty())
            return node;
        for (int u = 0; u < node->childCount(); ++u)
            if (node->child(u)->text(0) == unit)
                return node->child(u);
    }
    return nullptr;
}

// Picks the From unit before looking in the To list, because that list depends on it and is empty
// while a bare category is selected. A failed check here returns from this helper alone, so the
// calling test goes on to its next line.
void Choose(TConvForm *form, const QString &category, const QString &from, const QString &to)
{
    QTreeWidgetItem *node = UnitNode(form->FromTree(), category, from);
    QVERIFY(node);
    form->FromTree()->setCurrentItem(node);
    const QList<QListWidgetItem *> items = form->ToList()->findItems(to, Qt::MatchExactly);
    QCOMPARE(items.size(), 1);
    form->ToList()->setCurrentItem(items.first());
}

// Compares the whole caption with the mnemonic mark taken out, so "&OK" is found as "OK". The mark
// is removed from the copy that text() returns and the button keeps it. Gives null when no caption
// matches.
QPushButton *Button(TConvForm *form, const QString &text)
{
    for (QPushButton *button : form->findChildren<QPushButton *>())
        if (button->text().remove(u'&') == text)
            return button;
    return nullptr;
}

} // namespace

class TestConversion : public QObject {
    Q_OBJECT

private slots:
    void init() { m_fixture = std::make_unique<CalcWindowFixture>(); }
    // Runs after the test function has returned, so its local calculator is destroyed before the
    // fixture.
    void cleanup() { m_fixture.reset(); }

    void convertButtonUsesTheCurrentConversion()
    {
        auto calculator = m_fixture->NewCalculator();
        QCOMPARE(calculator->KeyAction(100)->toolTip(), QStringLiteral("length: feet to inches"));
        PressKeys(*calculator, QStringLiteral("3"));
        QTest::mouseClick(calculator->KeyButton(100), Qt::LeftButton);
        // The entry is first closed as a total and then multiplied by the factor, which gives five
        // lines: 3 feet * 12 = 36 inches.
        QCOMPARE(TapeLines(*calculator), QStringLiteral("3 = | 3 T | 3 * | 12 = | 36 T"));
        QCOMPARE(calculator->Tape().SelectionModel()->currentIndex().row(), 4);

        calculator->InvertConversion();
        QCOMPARE(calculator->KeyAction(100)->toolTip(), QStringLiteral("length: inches to feet"));
        // Works on the 36 left by the first conversion: 36 inches are 3 feet again.
        calculator->Convert();
        QCOMPARE(calculator->DisplayText(), QStringLiteral("3"));

        PressKeys(*calculator, QStringLiteral("1 / 0 ="));
        const QString afterError = TapeLines(*calculator);
        calculator->Convert(); // nothing in the error state
        QCOMPARE(TapeLines(*calculator), afterError);
    }

    void optionsWindowChoosesTheUnits()
    {
        auto calculator = m_fixture->NewCalculator();
        QAction *options = calculator->CommandAction(TMainTapeCalculatorForm::Command::ConvertOptions);
        QVERIFY(options->isEnabled());
        calculator->ShowConvertOptions();
        // A guarded pointer turns null when the window is deleted, which the check after OK relies
        // on.
        QPointer<TConvForm> form = calculator->ConvForm();
        QVERIFY(form);
        QVERIFY(!options->isEnabled());
        QCOMPARE(form->windowTitle(), QStringLiteral("Convert options"));
        // The current conversion is selected.
        QCOMPARE(form->FromTree()->currentItem()->text(0), QStringLiteral("feet"));
        QCOMPARE(form->ToList()->currentItem()->text(), QStringLiteral("inches"));
        QCOMPARE(form->FactorText(), QStringLiteral("Multiply by 12"));

        // A category alone is no conversion.
        form->FromTree()->setCurrentItem(UnitNode(form->FromTree(), QStringLiteral("weight"), QString()));
        // With no From unit there is nothing to accept, so OK is disabled, the To list is empty
        // and the description is blank.
        QVERIFY(!Button(form, QStringLiteral("OK"))->isEnabled());
        QCOMPARE(form->ToList()->count(), 0);
        QCOMPARE(form->FromToText(), QString());

        Choose(form, QStringLiteral("length"), QStringLiteral("inches"), QStringLiteral("centimeters"));
        QCOMPARE(form->FromToText(), QStringLiteral("From inches to centimeters"));
        QCOMPARE(form->FactorText(), QStringLiteral("Multiply by 2.54"));
        QTest::mouseClick(Button(form, QStringLiteral("Invert")), Qt::LeftButton);
        QCOMPARE(form->FromToText(), QStringLiteral("From centimeters to inches"));
        // The second Invert brings back inches to centimeters, which the 25.4 below needs.
        QTest::mouseClick(Button(form, QStringLiteral("Invert")), Qt::LeftButton);

        PressKeys(*calculator, QStringLiteral("10"));
        // 10 * 2.54 = 25.4 on the display, while the tool tip still names feet to inches: Apply
        // leaves the conversion of the Convert button alone.
        QTest::mouseClick(Button(form, QStringLiteral("Apply")), Qt::LeftButton); // converts now only
        QCOMPARE(calculator->DisplayText(), QStringLiteral("25.4"));
        QCOMPARE(calculator->KeyAction(100)->toolTip(), QStringLiteral("length: feet to inches"));

        QTest::mouseClick(Button(form, QStringLiteral("OK")), Qt::LeftButton);
        QCOMPARE(calculator->KeyAction(100)->toolTip(), QStringLiteral("length: inches to centimeters"));
        // The window may go only when the event loop runs, so the check is retried until the
        // pointer is null.
        QTRY_VERIFY(form.isNull());
        QVERIFY(options->isEnabled());

        // C clears what Apply left on the display; then 12 * 2.54 = 30.48.
        PressKeys(*calculator, QStringLiteral("C 12"));
        calculator->Convert();
        QCOMPARE(calculator->DisplayText(), QStringLiteral("30.48"));
        // A negative start counts from the end, so this takes the last five lines and ignores what
        // the earlier steps put on the tape.
        QCOMPARE(TapeLines(*calculator).section(QStringLiteral(" | "), -5),
                 QStringLiteral("12 = | 12 T | 12 * | 2.54 = | 30.48 T"));
    }

    void specialConversionsAndSavedPlacement()
    {
        auto calculator = m_fixture->NewCalculator();
        calculator->ShowConvertOptions();
        QPointer<TConvForm> form = calculator->ConvForm();
        Choose(form, QStringLiteral("temperature"), QStringLiteral("degrees fahrenheit"),
               QStringLiteral("degrees celsius"));
        // Temperature needs an offset as well as a factor, so no single multiplier can be shown:
        // (212 - 32) * 5 / 9 = 100.
        QCOMPARE(form->FactorText(), QStringLiteral("Complex calculation"));
        QTest::mouseClick(Button(form, QStringLiteral("OK")), Qt::LeftButton);
        QTRY_VERIFY(form.isNull());
        PressKeys(*calculator, QStringLiteral("212"));
        calculator->Convert();
        QCOMPARE(calculator->DisplayText(), QStringLiteral("100"));
        // The options window is already gone at this point, so the units written to the file have
        // to come from what the calculator kept after OK.
        calculator->SaveSettings();
        QFile file(m_fixture->SettingsFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY(text.contains("[ConvForm Settings]"));
        QVERIFY(text.contains("From=degrees fahrenheit"));
        QVERIFY(text.contains("Special=1"));
    }

private:
    std::unique_ptr<CalcWindowFixture> m_fixture;
};

// Supplies main() with a QApplication, which widgets need. The moc file is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestConversion)
#include "tst_conversion.moc"

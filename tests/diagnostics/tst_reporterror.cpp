/*
 * Checks what the user and the debug box get to see when an exception reaches the error report.
 * Init replaces the message box with a function that stores parent, kind and text in m_boxes, so
 * nothing blocks and the results can be compared. Most of the tests throw through failTwoDeep,
 * which hands the active exception to ReportCurrentException. The last test restores the standard
 * message box and closes it from a timer.
 */
#include "diagnosticstests.h"

#include "diagnostics/callstack.h"
#include "diagnostics/datamodule_debug.h"
#include "diagnostics/debugbox.h"
#include "diagnostics/traceroutine.h"
#include "diagnostics/windows/reporterror.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <stdexcept>

namespace reporttest {
// An error that is no core::Exception.
struct Broken : std::exception {
    const char *what() const noexcept override { return "broken cable"; }
};
} // namespace reporttest

using Thrower = std::function<void()>;
// Lets a std::function be stored in a QTest data column and read back with QFETCH.
Q_DECLARE_METATYPE(Thrower)

class ReportErrorTest : public QObject {
    Q_OBJECT

    struct Box {
        QWidget *parent;
        diagnostics::ErrorBoxKind kind;
        QString text;
    };
    // Boxes requested during the current test, in order; init empties the list.
    QList<Box> m_boxes;

    QStringList boxes() const
    {
        QStringList result;
        // The parent is left out of the text, so tests that care about it compare it separately.
        for (const Box &box : m_boxes)
            result.append((box.kind == diagnostics::ErrorBoxKind::Error ? "error: " : "information: ") + box.text);
        return result;
    }

    // Runs `thrower` two traced routines deep and hands what escapes to the
    // error report, as the application's handler does.
    void failTwoDeep(const Thrower &thrower, QWidget *parent)
    {
        // Both trace objects are destroyed by unwinding before the handler body runs. The report
        // is still expected to name the inner routine, so that name must survive their
        // destructors.
        try {
            diagnostics::TraceRoutine outer("TForm_Plant.BitBtn_SaveClick");
            diagnostics::TraceRoutine inner("TDataModule_PLANT.ApplyChanges");
            thrower();
        } catch (...) {
            // Has to be called inside the handler, because only there is an exception current.
            diagnostics::ReportCurrentException(parent);
        }
    }

private slots:
    void init()
    {
        // A routine name left over from an earlier test could otherwise turn up in this one's
        // report.
        CallStack().Clear();
        TqdxDebugBox::setViewFactory({});
        m_boxes.clear();
        diagnostics::SetErrorBoxFunction([this](QWidget *parent, diagnostics::ErrorBoxKind kind, const QString &text) {
            m_boxes.append({parent, kind, text});
        });
    }
    void cleanup()
    {
        // The function has captured this test object and must not be called after it is gone.
        diagnostics::SetErrorBoxFunction({});
        delete DataModule_Debug;
    }

    void report_data()
    {
        QTest::addColumn<bool>("visible");
        QTest::addColumn<Thrower>("thrower");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("className");
        // One entry for each kind of error. The component's own exceptions are reported by bare
        // class name, others with their namespace, as in "std::runtime_error". A thrown int has
        // neither message nor class, so fixed texts stand in for both.
        const struct {
            const char *name;
            Thrower thrower;
            QString message;
            QString className;
        } errors[] = {
            {"own error", [] { throw core::Exception("Plant name is required"); }, "Plant name is required",
             "Exception"},
            {"stack misuse", [] { CallStack().Add("x"); }, "Error - use only push & pop to access stack",
             "EHiddenProc"},
            {"library error", [] { throw std::runtime_error("disk full"); }, "disk full", "std::runtime_error"},
            {"foreign error", [] { throw reporttest::Broken(); }, "broken cable", "reporttest::Broken"},
            {"unknown", [] { throw 42; }, "An unknown error occurred.", "unknown exception"},
        };
        // Five errors, each with the box visible and hidden, give ten rows with names such as "own
        // error, hidden".
        for (const auto &error : errors)
            for (bool visible : {true, false})
                QTest::addRow("%s, %s", error.name, visible ? "visible" : "hidden")
                    << visible << error.thrower << error.message << error.className;
    }
    void report()
    {
        QFETCH(bool, visible);
        QFETCH(Thrower, thrower);
        QFETCH(QString, message);
        QFETCH(QString, className);
        // The "/DEBUG" argument is what makes the debug box visible from the start.
        DataModule_Debug = new TDataModule_Debug(visible ? QStringList{"verdanta", "/DEBUG"} : QStringList{"verdanta"});
        QWidget parent;

        failTwoDeep(thrower, &parent);

        if (visible) {
            // The two BEG lines have no END lines after them, since the routines were left by an
            // exception. The message and class name are framed by two empty error lines; the
            // trailing space in those is part of the text.
            QCOMPARE(DataModule_Debug->qdxDebugBox1->Lines(),
                     QStringList({"BEG    TForm_Plant.BitBtn_SaveClick", "BEG    TDataModule_PLANT.ApplyChanges",
                                  "*** ERROR *** ", "*** ERROR *** " + message, "*** ERROR *** " + className,
                                  "*** ERROR *** "}));
            // With a visible box the user gets two boxes: the error, headed by the innermost
            // routine, and then a notice. The separator is "\n\r", in that order.
            QCOMPARE(boxes(), QStringList({"error: TDataModule_PLANT.ApplyChanges\n\r" + message,
                                           "information: HandleExcepts called "}));
        } else {
            // A hidden box records no lines at all, and the single message box has no routine
            // name.
            QVERIFY(DataModule_Debug->qdxDebugBox1->Lines().isEmpty());
            QCOMPARE(boxes(), QStringList{"error: " + message});
        }
        // The parent given to the report must reach every box, the notice included.
        for (const Box &box : m_boxes)
            QCOMPARE(box.parent, &parent);
    }

    void abortIsSilent()
    {
        DataModule_Debug = new TDataModule_Debug({"verdanta", "/DEBUG"});
        failTwoDeep([] { core::Abort(); }, nullptr);
        QVERIFY(m_boxes.isEmpty());
        // Just the two BEG lines: an abort adds no error lines and opens no message box, even with
        // the debug box visible.
        QCOMPARE(DataModule_Debug->qdxDebugBox1->Lines().size(), 2);
    }

    // Before the debug module exists (or after it is gone) the report still
    // shows the message.
    void withoutDebugModule()
    {
        // DataModule_Debug is null here, so both the trace objects and the report have to cope
        // without it.
        failTwoDeep([] { throw core::Exception("Cannot open the database"); }, nullptr);
        QCOMPARE(boxes(), QStringList{"error: Cannot open the database"});
    }

    void defaultBoxes_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("icon");
        QTest::newRow("error") << int(diagnostics::ErrorBoxKind::Error) << int(QMessageBox::Critical);
        QTest::newRow("information") << int(diagnostics::ErrorBoxKind::Information) << int(QMessageBox::Information);
    }
    void defaultBoxes()
    {
        QFETCH(int, kind);
        QFETCH(int, icon);
        // Puts the standard message box back in place of the recording function that init
        // installed.
        diagnostics::SetErrorBoxFunction({});
        QStringList seen;
        QTimer closer;
        // ShowErrorBox does not return until its box is closed, so the box is inspected and closed
        // from a timer that fires in the box's own event loop.
        connect(&closer, &QTimer::timeout, this, [&] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<QMessageBox *>(widget);
                if (box && box->isVisible()) {
                    seen.append(QStringLiteral("%1 %2 %3").arg(int(box->icon())).arg(int(box->standardButtons())).arg(box->text()));
                    // The click closes the box and lets ShowErrorBox return. Without it the test
                    // would hang.
                    box->button(QMessageBox::Ok)->click();
                }
            }
        });
        closer.start(10);
        diagnostics::ShowErrorBox(nullptr, diagnostics::ErrorBoxKind(kind), "Disk full");
        // Exactly one entry is expected, so one box was seen, with OK as its only button.
        QCOMPARE(seen, QStringList{QStringLiteral("%1 %2 Disk full").arg(icon).arg(int(QMessageBox::Ok))});
    }
};

int runReportErrorTests(int argc, char **argv)
{
    ReportErrorTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_reporterror.moc"

/*
 * Exercises the trace layer: a stack of routine names, the guards that enter and leave routines,
 * and the debug box that collects their BEG and END lines. The tests put a debug module in the
 * global DataModule_Debug, drive it through guards or direct TraceEnter and TraceLeave calls, then
 * compare the current name and the lines in the box. These are separate results: a hidden or
 * removed box drops lines while names are still tracked. The module pointer and CallStack() are
 * shared by the whole process, so init and cleanup reset them around every test.
 */
#include "diagnosticstests.h"

#include "diagnostics/callstack.h"
#include "diagnostics/datamodule_debug.h"
#include "diagnostics/debugbox.h"
#include "diagnostics/traceroutine.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Throws while the guard is alive. A TraceRoutine does not leave its routine during unwinding, so
// this name stays current for the caller.
void failingRoutine()
{
    diagnostics::TraceRoutine t(QStringLiteral("TDataModule_PLANT.FailingRoutine"));
    throw core::Exception(QStringLiteral("Plant name is required"));
}

// The same shape with TraceRoutineAlways, which leaves the routine even when an exception unwinds
// it.
void refusingBeforePost()
{
    diagnostics::TraceRoutineAlways t(QStringLiteral("TDataModule_PLANT.ClientDataSet_PlantBeforePost"));
    throw core::Exception(QStringLiteral("Enter a plant name."));
}

// A failed open returns a text with the path, so the comparison that follows fails with a readable
// reason. The file is not opened in text mode, so line ends are compared as they were written.
QString readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("<cannot read %1>").arg(path);
    return QString::fromUtf8(file.readAll());
}

} // namespace

class TraceTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // The view factory and the stack outlive a single test. Without the reset, a name left by
        // a failed routine could show up as current in the next test.
        TqdxDebugBox::setViewFactory({});
        CallStack().Clear();
    }
    void cleanup()
    {
        // Deleting null is allowed, so tests that made no module pass here too. The check demands
        // that the destructor resets the global; a stale pointer would be deleted again by the
        // next cleanup.
        delete DataModule_Debug;
        QVERIFY(DataModule_Debug == nullptr);
    }

    void forbiddenListOperations_data()
    {
        // The lambdas are wrapped in std::function because the type streamed into a row has to
        // match the column type exactly.
        QTest::addColumn<std::function<void(TCallStack &)>>("operation");
        QTest::newRow("Add") << std::function<void(TCallStack &)>([](TCallStack &s) { s.Add("x"); });
        QTest::newRow("AddStrings") << std::function<void(TCallStack &)>([](TCallStack &s) { s.AddStrings({"x", "y"}); });
        QTest::newRow("Delete") << std::function<void(TCallStack &)>([](TCallStack &s) { s.Delete(0); });
        QTest::newRow("Exchange") << std::function<void(TCallStack &)>([](TCallStack &s) { s.Exchange(0, 1); });
        QTest::newRow("Insert") << std::function<void(TCallStack &)>([](TCallStack &s) { s.Insert(0, "x"); });
        QTest::newRow("InsertObject")
            << std::function<void(TCallStack &)>([](TCallStack &s) { s.InsertObject(0, "x", nullptr); });
        QTest::newRow("Move") << std::function<void(TCallStack &)>([](TCallStack &s) { s.Move(0, 1); });
    }
    void forbiddenListOperations()
    {
        QFETCH(std::function<void(TCallStack &)>, operation);
        TCallStack stack;
        // Two entries make indexes 0 and 1 valid, so Delete(0) or Exchange(0, 1) is refused for
        // the operation itself and not for a bad index.
        stack.EnterRoutine("TForm_Main.FormCreate");
        stack.EnterRoutine("TDataModule_PLANT.DataSetOpen");
        try {
            operation(stack);
            QFAIL("no EHiddenProc raised");
        } catch (const EHiddenProc &error) {
            QCOMPARE(error.message(), QStringLiteral("Error - use only push & pop to access stack"));
            QCOMPARE(error.className(), QStringLiteral("EHiddenProc"));
        }
        // EnterRoutine pushes the name that was current and then makes the new one current. After
        // two calls the list holds the empty start name and FormCreate, while DataSetOpen is only
        // in CurrentName. Comparing both shows that the refused operation changed nothing.
        QCOMPARE(stack.Items(), QStringList({QString(), "TForm_Main.FormCreate"}));
        QCOMPARE(stack.CurrentName(), QStringLiteral("TDataModule_PLANT.DataSetOpen"));
    }

    void stackPushPop()
    {
        TCallStack stack;
        // Popping an empty stack gives an empty string, not an error.
        QCOMPARE(stack.Pop(), QString());
        stack.Push("A");
        stack.Push("B");
        QCOMPARE(stack.Pop(), QStringLiteral("B"));
        // "A" is still on the list. EnterRoutine puts the empty current name above it and then R1,
        // so LeaveRoutine brings back R1 without reaching "A".
        stack.EnterRoutine("R1");
        stack.EnterRoutine("R2");
        QCOMPARE(stack.CurrentName(), QStringLiteral("R2"));
        stack.LeaveRoutine();
        QCOMPARE(stack.CurrentName(), QStringLiteral("R1"));
        // R1 is current at this point, so Clear has to reset the current name as well as the list.
        stack.Clear();
        QCOMPARE(stack.Count(), 0);
        QCOMPARE(stack.CurrentName(), QString());
    }

    void constructorValues()
    {
        TqdxDebugBox box;
        QCOMPARE(box.Caption(), QStringLiteral("Debug Box"));
        QCOMPARE(box.Position(), poTopRight);
        QCOMPARE(box.Visible(), false);
        QCOMPARE(box.Populating(), true);
        QCOMPARE(box.Width(), 320);
        // The default height is that of the primary screen, so the test needs a running GUI
        // application.
        QCOMPARE(box.Height(), QGuiApplication::primaryScreen()->geometry().height());
        QCOMPARE(box.TimeStamp(), false);

        // The module gives its box 500 by 1000 in place of the constructor's size. The box stays
        // hidden because the arguments hold no debug switch.
        DataModule_Debug = new TDataModule_Debug({"verdanta"});
        TqdxDebugBox *debugBox = DataModule_Debug->qdxDebugBox1;
        QCOMPARE(debugBox->objectName(), QStringLiteral("qdxDebugBox1"));
        QCOMPARE(debugBox->Caption(), QStringLiteral("Debug Box"));
        QCOMPARE(debugBox->Visible(), false);
        QCOMPARE(debugBox->Width(), 500);
        QCOMPARE(debugBox->Height(), 1000);
    }

    // The switch counts only directly after the program name, as a whole word and in any letter
    // case. So "/debug" in position 1 shows the box even with "tape.tap" after it, while "/DEBUG"
    // in position 0 or 2 and "/DEBUGGER" in position 1 do not.
    void debugSwitch_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("visible");
        QTest::newRow("upper case") << QStringList{"verdanta", "/DEBUG"} << true;
        QTest::newRow("lower case") << QStringList{"verdanta", "/debug"} << true;
        QTest::newRow("mixed case") << QStringList{"verdanta", "/DeBuG"} << true;
        QTest::newRow("with more after it") << QStringList{"verdanta", "/debug", "tape.tap"} << true;
        QTest::newRow("second argument") << QStringList{"verdanta", "tape.tap", "/DEBUG"} << false;
        QTest::newRow("program name only") << QStringList{"/DEBUG"} << false;
        QTest::newRow("no arguments") << QStringList{"verdanta"} << false;
        QTest::newRow("longer word") << QStringList{"verdanta", "/DEBUGGER"} << false;
        QTest::newRow("without slash") << QStringList{"verdanta", "DEBUG"} << false;
    }
    void debugSwitch()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, visible);
        DataModule_Debug = new TDataModule_Debug(arguments);
        QCOMPARE(DataModule_Debug->qdxDebugBox1->Visible(), visible);
        // Enter and leave run in both cases: a hidden box must accept them and stay empty.
        DataModule_Debug->TraceEnter("TForm_Main.FormCreate");
        DataModule_Debug->TraceLeave();
        const QStringList expected = visible ? QStringList{"BEG    TForm_Main.FormCreate", "END    TForm_Main.FormCreate"}
                                             : QStringList{};
        QCOMPARE(DataModule_Debug->qdxDebugBox1->Lines(), expected);
    }

    // A routine that fails leaves its name current, and its caller's END
    // line repeats it; the stack stays one behind from then on.
    void staleNameAfterError()
    {
        DataModule_Debug = new TDataModule_Debug({"verdanta", "/DEBUG"});
        QString currentInHandler;
        {
            diagnostics::TraceRoutine outer("TForm_Plant.FormShow");
            try {
                failingRoutine();
            } catch (const core::Exception &) {
                // Read after failingRoutine has unwound and before outer leaves, the moment at
                // which the stale name shows.
                currentInHandler = DataModule_Debug->GetCurrentRoutine();
            }
        }
        QCOMPARE(currentInHandler, QStringLiteral("TDataModule_PLANT.FailingRoutine"));
        // Entering outer pushes the empty name; entering the failing routine pushes FormShow. Only
        // outer leaves, so its END line carries the failing routine's name and the pop brings back
        // FormShow instead of the empty name.
        QCOMPARE(DataModule_Debug->qdxDebugBox1->Lines(),
                 QStringList({"BEG    TForm_Plant.FormShow", "BEG    TDataModule_PLANT.FailingRoutine",
                              "END    TDataModule_PLANT.FailingRoutine"}));
        QCOMPARE(DataModule_Debug->GetCurrentRoutine(), QStringLiteral("TForm_Plant.FormShow"));
    }

    void beforePostAlwaysLeaves()
    {
        DataModule_Debug = new TDataModule_Debug({"verdanta", "/DEBUG"});
        diagnostics::TraceRoutine outer("TForm_Plant.BitBtn_SaveClick");
        QVERIFY_THROWS_EXCEPTION(core::Exception, refusingBeforePost());
        // The outer guard is still open here, so its name is current and its BEG line has no END
        // yet.
        QCOMPARE(DataModule_Debug->GetCurrentRoutine(), QStringLiteral("TForm_Plant.BitBtn_SaveClick"));
        QCOMPARE(DataModule_Debug->qdxDebugBox1->Lines(),
                 QStringList({"BEG    TForm_Plant.BitBtn_SaveClick",
                              "BEG    TDataModule_PLANT.ClientDataSet_PlantBeforePost",
                              "END    TDataModule_PLANT.ClientDataSet_PlantBeforePost"}));
    }

    void surplusLeave()
    {
        DataModule_Debug = new TDataModule_Debug({"verdanta", "/DEBUG"});
        DataModule_Debug->TraceEnter("TForm_Main.FormCreate");
        DataModule_Debug->TraceLeave();
        // Two leaves more than enters. Each still writes an END line with an empty name, and the
        // current name stays empty.
        DataModule_Debug->TraceLeave();
        DataModule_Debug->TraceLeave();
        QCOMPARE(DataModule_Debug->qdxDebugBox1->Lines(),
                 QStringList({"BEG    TForm_Main.FormCreate", "END    TForm_Main.FormCreate", "END    ", "END    "}));
        QCOMPARE(DataModule_Debug->GetCurrentRoutine(), QString());
    }

    // Modules traced in unit tests run without the debug module.
    void withoutDebugModule()
    {
        QVERIFY(DataModule_Debug == nullptr);
        diagnostics::TraceRoutine outer("TDataModule_PLANT.DataSetOpen");
        {
            diagnostics::TraceRoutine inner("TDataModule_Database.OpenClientDataSet");
            QCOMPARE(diagnostics::GetCurrentRoutine(), QStringLiteral("TDataModule_Database.OpenClientDataSet"));
        }
        QCOMPARE(diagnostics::GetCurrentRoutine(), QStringLiteral("TDataModule_PLANT.DataSetOpen"));
        // The failed routine's name stays current here too, so this behaviour does not depend on
        // the debug module.
        QVERIFY_THROWS_EXCEPTION(core::Exception, failingRoutine());
        QCOMPARE(diagnostics::GetCurrentRoutine(), QStringLiteral("TDataModule_PLANT.FailingRoutine"));
        QVERIFY(!diagnostics::DebugVisible());
    }

    // Modules destroyed after the debug module's destroy handler still trace.
    void traceAfterDestroy()
    {
        DataModule_Debug = new TDataModule_Debug({"verdanta", "/DEBUG"});
        // Calling the handler by hand leaves the module alive with its box gone. Cleanup deletes
        // the module later, so destruction has to cope with a handler that already ran.
        DataModule_Debug->DataModule_DebugDestroy();
        QVERIFY(DataModule_Debug->qdxDebugBox1 == nullptr);
        DataModule_Debug->TraceEnter("TDataModule_PLANT.DataModuleDestroy");
        QCOMPARE(DataModule_Debug->GetCurrentRoutine(), QStringLiteral("TDataModule_PLANT.DataModuleDestroy"));
        DataModule_Debug->TraceLeave();
        QCOMPARE(DataModule_Debug->GetCurrentRoutine(), QString());
        // Without a box there is nothing to save, and the call has to return without raising.
        DataModule_Debug->SaveLogToFile(QDir::temp().filePath("never-written.txt"));
        QVERIFY(!DataModule_Debug->DebugWindowVisible());
    }

    void saveLogToFile()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString previous = QDir::currentPath();
        // The log is saved under a bare file name, so the current folder decides where it lands.
        // The guard is declared after the temporary folder and therefore runs before that folder
        // is removed; it puts the old path back even when a check returns early.
        QVERIFY(QDir::setCurrent(folder.path()));
        auto restore = qScopeGuard([&] { QDir::setCurrent(previous); });

        DataModule_Debug = new TDataModule_Debug({"verdanta", "/DEBUG"});
        DataModule_Debug->TraceEnter("TForm_Main.FormClose");
        DataModule_Debug->qdxDebugBox1->AddLine("------ 1");
        DataModule_Debug->SaveLogToFile("VRDN Log Debug File.txt");
        const QString path = folder.filePath("VRDN Log Debug File.txt");
        QCOMPARE(readFile(path), QStringLiteral("BEG    TForm_Main.FormClose\n------ 1\n"));

        // The END line still has its name after the box is cleared, because the name comes from
        // the stack. The second save holds that line alone, so the file is replaced and not
        // appended to.
        DataModule_Debug->qdxDebugBox1->Clear();
        DataModule_Debug->TraceLeave();
        DataModule_Debug->SaveLogToFile("VRDN Log Debug File.txt");
        QCOMPARE(readFile(path), QStringLiteral("END    TForm_Main.FormClose\n"));
    }

    void hiddenKeepsNothing()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        DataModule_Debug = new TDataModule_Debug({"verdanta"});
        DataModule_Debug->TraceEnter("GREENTDataModule_PLANTCOUNTREMAIN.PopulatePlantCountRemainMaster");
        DataModule_Debug->qdxDebugBox1->AddLine("------ 1");
        DataModule_Debug->TraceLeave();
        QVERIFY(DataModule_Debug->qdxDebugBox1->Lines().isEmpty());
        QVERIFY(DataModule_Debug->qdxDebugBox1->Highlights().isEmpty());
        const QString path = folder.filePath("VRDN Log Debug File.txt");
        DataModule_Debug->SaveLogToFile(path);
        // Saving from a hidden, empty box leaves no file at all, not even an empty one.
        QVERIFY(!QFile::exists(path));

        // Lines kept while shown stay when the window is hidden again.
        DataModule_Debug->qdxDebugBox1->SetVisible(true);
        DataModule_Debug->qdxDebugBox1->AddLine("------ 2");
        DataModule_Debug->qdxDebugBox1->SetVisible(false);
        DataModule_Debug->qdxDebugBox1->AddLine("------ 3");
        QCOMPARE(DataModule_Debug->qdxDebugBox1->Lines(), QStringList{"------ 2"});
    }

    void saveLogFileError()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        DataModule_Debug = new TDataModule_Debug({"verdanta", "/DEBUG"});
        DataModule_Debug->TraceEnter("TForm_Main.FormClose");
        // The parent folder does not exist, so the file cannot be created. The message is searched
        // for the path with the platform's own separators.
        const QString path = folder.filePath("missing folder/VRDN Log Debug File.txt");
        try {
            DataModule_Debug->SaveLogToFile(path);
            QFAIL("no error raised");
        } catch (const core::Exception &error) {
            QVERIFY2(error.message().contains(QDir::toNativeSeparators(path)), qPrintable(error.message()));
        }
    }
};

// Returns the number of failed tests, so zero means success. The caller must have created the
// application object first.
int runTraceTests(int argc, char **argv)
{
    TraceTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_trace.moc"

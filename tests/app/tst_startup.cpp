/*
 * Tests the program's start and end without running its main function: the global folders and
 * formats, the ordered creation and destruction of modules, the lookup of frame classes by name,
 * and the reporting of errors. Much of this state is global, so init() and cleanup() put the error
 * box, the main handler and the active screen code into a known state around each test. Error
 * boxes are collected as text. Trace lines recorded during a run serve to check the order of
 * events.
 */
#include "apptests.h"
#include "recordingview.h"

#include "app/datamodule_applicationstartup.h"
#include "global/applicationglobal.h"
#include "global/frameclassregistry.h"
#include "global/screencodescope.h"
#include "app/modulecreationlist.h"
#include "app/windows/applicationexceptions.h"
#include "app/windows/applicationmodules.h"
#include "app/windows/form_main.h"
#include "data/appstartactivity.h"
#include "diagnostics/callstack.h"
#include "diagnostics/datamodule_debug.h"
#include "diagnostics/windows/reporterror.h"
#include "support/tempappfolder.h"

#include <QDir>
#include <QLabel>
#include <QtTest>

#include <optional>
#include <stdexcept>

using namespace ApplicationGlobal;

class StartupTest : public QObject {
    Q_OBJECT

    QStringList m_boxes;

    // Records what a list of instances does, for the creation list tests.
    struct Recorder {
        QStringList events;
        QStringList errors;
        // The function returned keeps a pointer to this Recorder, which therefore has to outlive
        // the list calls that use it. An exception_ptr can't be read directly, so the error is
        // thrown again to get at its text.
        ModuleCreationList::ErrorReport report()
        {
            return [this](std::exception_ptr error) {
                try {
                    std::rethrow_exception(error);
                } catch (const std::exception &e) {
                    errors.append(QString::fromUtf8(e.what()));
                }
            };
        }
        // Adds an entry with its three callbacks: construct, created and destroy. A failing
        // constructor throws before it records anything, while a failing handler records "created"
        // first and then throws, so the events show how far each entry got.
        void add(ModuleCreationList &list, const QString &name, bool constructFails = false,
                 bool handlerFails = false)
        {
            list.Add(
                name,
                [this, name, constructFails] {
                    if (constructFails)
                        throw std::runtime_error(("cannot construct " + name).toStdString());
                    events.append("construct " + name);
                },
                [this, name, handlerFails] {
                    events.append("created " + name);
                    if (handlerFails)
                        throw std::runtime_error(("handler of " + name).toStdString());
                },
                [this, name] { events.append("destroy " + name); });
        }
    };

private slots:
    void init()
    {
        m_boxes.clear();
        // Replaces the real message box, which would wait for a click, and keeps the text for
        // comparison.
        diagnostics::SetErrorBoxFunction([this](QWidget *, diagnostics::ErrorBoxKind, const QString &text) {
            m_boxes.append(text);
        });
    }
    void cleanup()
    {
        diagnostics::SetErrorBoxFunction({});
        // A handler set by a test may refer to that test's locals, so it must be gone before the
        // next error is reported.
        ApplicationExceptions::SetMainHandler({});
        // The screen code tests expect to begin at ScreenCodeMain, even after a test that changed
        // it.
        ActiveScreenCode = ScreenCodeMain;
    }

    void screenCodeComesBackWhenTheWindowGoes_data();
    void screenCodeComesBackWhenTheWindowGoes();
    void foldersAndFormatsFromTheStartupModule();
    void applicationFolderWithoutHome();
    void creationOrderAndReverseDestruction();
    void creationErrorsDoNotStopStartup();
    void programListWithTheDebugSwitch();
    void frameClassesByName();
    void errorsBeforeAndAfterTheMainWindow();
    void errorEscapingAnEventHandler();
};

void StartupTest::screenCodeComesBackWhenTheWindowGoes_data()
{
    QTest::addColumn<int>("opener");
    QTest::newRow("calendar from the notes") << ScreenCodeNotes;
    QTest::newRow("calendar from the preferences") << ScreenCodePreferences;
}

void StartupTest::screenCodeComesBackWhenTheWindowGoes()
{
    QFETCH(int, opener);
    QCOMPARE(ActiveScreenCode, ScreenCodeMain);
    {
        // Each scope must restore the code it found, not simply the main one. For the first row
        // the code goes from Main to Notes to Calendar, back to Notes when the inner block ends,
        // and then to Main.
        ScreenCodeScope openerWindow(opener);
        {
            ScreenCodeScope calendar(ScreenCodeCalendar);
            QCOMPARE(ActiveScreenCode, ScreenCodeCalendar);
        }
        QCOMPARE(ActiveScreenCode, opener);
    }
    QCOMPARE(ActiveScreenCode, ScreenCodeMain);
}

void StartupTest::foldersAndFormatsFromTheStartupModule()
{
    testsupport::TempAppFolder home;
    QVERIFY(home.isValid());
    // A home given with trailing slashes still yields one.
    qputenv("VERDANTA_HOME", (home.path() + "//").toUtf8());
    // The locale is passed in, so the expected formats do not depend on the machine that runs the
    // test. The environment variable has to be set before DataModuleCreate, which fills the
    // globals compared below.
    TDataModule_ApplicationStartup module(nullptr, QLocale("de_DE"));
    module.DataModuleCreate();
    QCOMPARE(ApplicationFolder, home.path());
    QCOMPARE(DataFolder, home.path() + "DATA/");
    QCOMPARE(ReportFolder, home.path() + "REPORT/");
    QCOMPARE(HelpFolder, home.path() + "HELP/");
    QCOMPARE(TempFolder, QDir::tempPath() + "/");
    // Only the order of day and month follows the German locale here; the separator is a slash and
    // the year has four digits. The decimal comma further down does come from the locale.
    QCOMPARE(ShortDateFormat, QStringLiteral("dd/MM/yyyy"));
    QCOMPARE(DateSeparator, QStringLiteral("/"));
    QCOMPARE(DecimalCharacter, QStringLiteral(","));
    QCOMPARE(MeasureSystem, QStringLiteral("Metric"));
    // One digit is required and six more may follow; then come an optional comma, made literal by
    // the semicolon, and up to four decimals. "1,2345" uses one whole place, the comma and all
    // four decimals.
    QCOMPARE(MaskDecimal7_4, QStringLiteral("#[#][#][#][#][#][#][;,][#][#][#][#]"));
    {
        // The trace names the format in the program's notation.
        QStringList lines;
        RecordLines record(&lines);
        const auto debug = StartDebugModule(true);
        APPSTARTACTIVITY::DisplaySystemParameters(QStringLiteral("/opt/verdanta/Verdanta"), QString(),
                                                  {1024, 768, 96});
        DataModule_Debug = nullptr;
        // Qt writes months as MM, whereas the trace must show them as mm, so the format is
        // converted for display and the global keeps Qt's form.
        QVERIFY2(lines.contains(QStringLiteral("ShortDateFormat:      dd/mm/yyyy")), qPrintable(lines.join('\n')));
    }

    // The second module writes to the same globals, so these checks also show that nothing of the
    // German formats stays behind.
    TDataModule_ApplicationStartup us(nullptr, QLocale("en_US"));
    us.DataModuleCreate();
    QCOMPARE(ShortDateFormat, QStringLiteral("MM/dd/yyyy"));
    QCOMPARE(MaskDecimal3_2, QStringLiteral("#[#][#][;.][#][#]"));
    QCOMPARE(MeasureSystem, QStringLiteral("US"));
}

void StartupTest::applicationFolderWithoutHome()
{
    const QByteArray saved = qgetenv("VERDANTA_HOME");
    qunsetenv("VERDANTA_HOME");
    const QString folder = ResolveApplicationFolder();
    // The variable is restored before the comparison, because a failing QCOMPARE leaves the
    // function at once. A null value means that it was not set, and then it stays unset.
    if (!saved.isNull())
        qputenv("VERDANTA_HOME", saved);
    QCOMPARE(folder, QCoreApplication::applicationDirPath() + "/");
}

void StartupTest::creationOrderAndReverseDestruction()
{
    Recorder r;
    ModuleCreationList list;
    for (const char *name : {"Debug", "Startup", "Main"})
        r.add(list, name);
    // Each entry is constructed and its created handler run before the next entry is begun, so a
    // later module can rely on the earlier ones being ready.
    list.CreateAll(r.report());
    QCOMPARE(list.ConstructedNames(), QStringList({"Debug", "Startup", "Main"}));
    list.DestroyAll(r.report());
    QCOMPARE(r.events, QStringList({"construct Debug", "created Debug", "construct Startup", "created Startup",
                                    "construct Main", "created Main", "destroy Main", "destroy Startup",
                                    "destroy Debug"}));
    QVERIFY(r.errors.isEmpty());
    // Destroyed entries leave the list of constructed names, although they had been added to it
    // for good.
    QVERIFY(list.ConstructedNames().isEmpty());
}

void StartupTest::creationErrorsDoNotStopStartup()
{
    Recorder r;
    ModuleCreationList list;
    r.add(list, "A");
    // B throws while being constructed, so its created handler is not run and it gets no destroy
    // call. C fails one step later, when it already exists, and so must still be destroyed.
    r.add(list, "B", /*constructFails=*/true);
    r.add(list, "C", false, /*handlerFails=*/true);
    r.add(list, "D");
    list.CreateAll(r.report());
    QCOMPARE(r.errors, QStringList({"cannot construct B", "handler of C"}));
    // B never existed; C exists although its handler failed.
    QCOMPARE(list.ConstructedNames(), QStringList({"A", "C", "D"}));
    // The creation events are dropped so that the next comparison sees the destruction alone.
    r.events.clear();
    list.DestroyAll(r.report());
    QCOMPARE(r.events, QStringList({"destroy D", "destroy C", "destroy A"}));
}

void StartupTest::programListWithTheDebugSwitch()
{
    testsupport::TempAppFolder home;
    QStringList lines;
    {
        RecordLines record(&lines);
        ModuleCreationList list;
        // The switch is given in lower case here, and the debug window must still come up.
        AddApplicationModules(list, {"Verdanta", "/debug"});
        QStringList errors;
        list.CreateAll([&errors](std::exception_ptr) { errors.append("error"); });
        QVERIFY(errors.isEmpty());
        // The order matters because destruction runs through it backwards. The debug module comes
        // first and so goes last, which lets the others trace while they are being destroyed. The
        // one module listed after TForm_Main goes before the main window does.
        QCOMPARE(list.ConstructedNames(),
                 QStringList({"TDataModule_Debug", "TDataModule_Database", "TDataModule_ApplicationStartup",
                              "TDataModule_AUTOINCREMENT", "TDataModule_APPLICATIONNOTES",
                              "TDataModule_APPLICATIONFIELDS", "TDataModule_SYSUSE",
                              "TDataModule_BRIEFCASECONTAINER", "TDataModule_PLANT", "TDataModule_PLANTCOUNTREMAIN",
                              "TDataModule_PLANTUSER",
                              "TDataModule_PLANTALIAS", "TDataModule_PLANTPROPERTIES",
                              "TDataModule_PLANTSOURCE", "TDataModule_PLANTSOURCEUSER",
                              "TDataModule_PLANTSOURCEDETAIL", "TDataModule_PLANTSOURCEDETAILUSER",
                              "TDataModule_PLANTSOURCEDETAILSTRATIFY", "TDataModule_PLANTSOURCEDETAILGRADUATE",
                              "TDataModule_PLANTINVENTORY", "TDataModule_PLANTINVENTORYPROMOTE",
                              "TDataModule_PLANTINVENTORYSHRINK", "TDataModule_PLANTPRICE",
                              "TDataModule_PLANTPRICELEVEL", "TDataModule_PLANTREQUEST",
                              "TDataModule_PRICECATEGORY", "TDataModule_PRICECATEGORYLEVEL",
                              "TDataModule_PRICECATEGORYBREAK", "TDataModule_PRODUCTCATEGORY",
                              "TDataModule_PRODUCTMAKEUP", "TDataModule_VENDOR", "TDataModule_VENDORUSER",
                              "TDataModule_VENDORADDRESS", "TDataModule_CUSTOMER", "TDataModule_CUSTOMERUSER",
                              "TDataModule_CUSTOMERADDRESS", "TDataModule_CUSTOMERORDER",
                              "TDataModule_CUSTOMERORDERADDRESS", "TDataModule_CUSTOMERORDERADDRESSUSER",
                              "TDataModule_CUSTOMERORDERDETAIL", "TDataModule_CUSTOMERORDERUSER",
                              "TDataModule_BUSINESS", "TDataModule_BUSINESSUSER", "TReportModule_Application",
                              "TForm_Main",
                              "TDataModule_PLANTINVENTORYSHRINKDELETE"}));
        QVERIFY(DataModule_Debug && DataModule_Debug->DebugWindowVisible());
        QVERIFY(DataModule_ApplicationStartup);
        QVERIFY(Form_Main);
        QCOMPARE(ApplicationFolder, home.path());
        QCOMPARE(ApplicationExceptions::HasMainHandler(), true);
        list.DestroyAll([&errors](std::exception_ptr) { errors.append("error"); });
        QVERIFY(errors.isEmpty());
        // Destruction must also reset the global pointers, or later code would take a destroyed
        // module for a live one.
        QVERIFY(!DataModule_Debug && !DataModule_ApplicationStartup && !Form_Main);
        QCOMPARE(ApplicationExceptions::HasMainHandler(), false);
    }
    const int startup = lines.indexOf("BEG    TDataModule_ApplicationStartup.DataModuleCreate");
    const int startupEnd = lines.indexOf("END    TDataModule_ApplicationStartup.DataModuleCreate");
    const int mainCreate = lines.indexOf("BEG    TForm_Main.FormCreate");
    const int mainEnd = lines.indexOf("END    TForm_Main.FormCreate");
    // The main window's destroy handler still reaches the debug window.
    const int mainDestroy = lines.indexOf("END    TForm_Main.FormDestroy");
    // indexOf gives -1 for a line that is not found. Since startup must be at least 0 and each
    // index greater than the one before, the chain also fails when any of the five lines is
    // missing.
    QVERIFY2(startup >= 0 && startup < startupEnd && startupEnd < mainCreate && mainCreate < mainEnd
                 && mainEnd < mainDestroy,
             qPrintable(lines.join('\n')));
    // Once everything is destroyed, no method may be left as the current one on the call stack.
    QCOMPARE(CallStack().CurrentName(), QString());
}

namespace {
// A class of its own, so that the dynamic_cast below can tell it from the plain QLabel registered
// under the other name.
class FakeFrame : public QLabel {
public:
    explicit FakeFrame(QWidget *parent) : QLabel(QStringLiteral("fake"), parent) {}
};
} // namespace

void StartupTest::frameClassesByName()
{
    // The registry is shared by the whole process; it is emptied so that the list of names holds
    // just the two added here.
    FrameClassRegistry::Clear();
    RegisterFrameClass<FakeFrame>("TFrame_Fake");
    RegisterFrameClass<QLabel>("TFrame_Label");
    QCOMPARE(FrameClassRegistry::RegisteredClassNames(), QStringList({"TFrame_Fake", "TFrame_Label"}));
    QWidget parent;
    // The new frame is a child of the local parent widget, which deletes it at the end of the
    // test.
    QWidget *frame = FrameClassRegistry::CreateFrame("TFrame_Fake", &parent);
    QVERIFY(dynamic_cast<FakeFrame *>(frame));
    QCOMPARE(frame->parentWidget(), &parent);
    QVERIFY_THROWS_EXCEPTION(EClassNotFound, FrameClassRegistry::CreateFrame("TFrame_Missing", &parent));
    // A name can be registered once only: the second attempt throws, even though it brings a
    // different class.
    QVERIFY_THROWS_EXCEPTION(core::Exception, RegisterFrameClass<QLabel>("TFrame_Fake"));
    FrameClassRegistry::Clear();
    QVERIFY(!FrameClassRegistry::IsRegistered("TFrame_Fake"));
}

void StartupTest::errorsBeforeAndAfterTheMainWindow()
{
    // Before the main window: a plain box with the message.
    ApplicationExceptions::Report(std::make_exception_ptr(core::Exception("Database not found")));
    ApplicationExceptions::Report(std::make_exception_ptr(core::Exception("Already complete.")));
    ApplicationExceptions::Report(std::make_exception_ptr(core::EAbort()));
    // Three reports give two boxes. The first message gets a full stop, the second already has one
    // and is left as it is, and EAbort ends silently.
    QCOMPARE(m_boxes, QStringList({"Database not found.", "Already complete."}));

    // After: the main window's report, and nothing else.
    QStringList handled;
    // Once set, this handler takes the place of the box. It receives the error itself, so the
    // message arrives without the added full stop.
    ApplicationExceptions::SetMainHandler([&handled](std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const core::Exception &e) {
            handled.append(e.message());
        }
    });
    ApplicationExceptions::Report(std::make_exception_ptr(core::Exception("Key violation")));
    ApplicationExceptions::Report(std::make_exception_ptr(core::EAbort()));
    QCOMPARE(handled, QStringList({"Key violation"}));
    // The two boxes are those from before the handler was set; a third would mean that an error
    // was reported twice.
    QCOMPARE(m_boxes.size(), 2);
}

namespace {
class ThrowingObject : public QObject {
public:
    // Throws for QEvent::User alone; other events take the normal path, so the object can
    // otherwise live and be destroyed as usual.
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::User)
            throw core::Exception(QStringLiteral("Handler failed"));
        return QObject::event(event);
    }
};
} // namespace

void StartupTest::errorEscapingAnEventHandler()
{
    ThrowingObject object;
    QEvent event(QEvent::User);
    // sendEvent delivers at once, so by the next line the exception has been caught on its way out
    // of the event handler and turned into a box. If it were not caught, it would end this test
    // here.
    QCoreApplication::sendEvent(&object, &event);
    QCOMPARE(m_boxes, QStringList({"Handler failed."}));
    // The program goes on: the next event is delivered as usual.
    QCoreApplication::postEvent(&object, new QEvent(QEvent::User));
    // A posted event waits in the queue, which owns it, until events are processed. The second box
    // shows that delivery still works after the first exception.
    QCoreApplication::processEvents();
    QCOMPARE(m_boxes.size(), 2);
}

// Returns qExec's result, which is zero when all tests passed.
int runStartupTests(int argc, char **argv)
{
    StartupTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_startup.moc"

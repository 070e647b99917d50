// The server goes away while the program runs in server mode, and comes
// back. A change that could not reach it stays pending and is never shown
// as saved; the status says so in red; the next action or the Reconnect
// button connects again and the change is saved; closing with changes
// still pending asks first.
#include "global/applicationglobal.h"
#include "app/windows/form_main.h"
#include "data/datamodule_briefcasecontainer.h"
#include "data/datamodule_database.h"
#include "data/datastrings.h"
#include "data/ireconcileerrordialog.h"
#include "platform/core/exception.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/field.h"
#include "platform/dataset/firebirdconnection.h"
#include "platform/dataset/firebirdquery.h"
#include "platform/widgets/dbnavigator.h"
#include "platform/widgets/statusbar.h"
#include "plants/datamodule_plant.h"
#include "plants/windows/form_plant.h"
#include "data/datamodule_applicationfields.h"
#include "settings/windows/form_preferences.h"
#include "support/errorof.h"
#include "support/activewindow.h"
#include "support/firebirdserver.h"
#include "support/reportederrors.h"
#include "support/scriptedprompt.h"
#include "support/tempappfolder.h"
#include "server/support_program.h"
#include "tablemodules/allmodules.h"
#include "ui/uistrings.h"
#include "ui/windows/frame_applicationstatusbar.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <ibase.h>
#include <memory>

using testsupport::ScriptedPrompt;
using widgets::DBNavigator;

namespace {

const QString Shade = QStringLiteral("<p>Shade.</p>");
const QString Edited = QStringLiteral("<p>Shade. Water in summer.</p>");
const QString Birch = QStringLiteral("<p>Wet soil.</p>");

const QStringList TwoPlants = {
    "insert into price_category values (1, 'Trees')",
    "insert into plant (plant_key, plant_latin_name, plant_price_category, plant_blob) "
    "values (1, 'Acer rubrum', 'Trees', '<p>Shade.</p>')",
    "insert into plant (plant_key, plant_latin_name, plant_price_category) values (2, 'Betula nigra', 'Trees')",
    "insert into auto_increment values ('PLANT', 3)",
};

enum class Cause { Stopped, Killed, AttachmentKilled };

using testsupport::ErrorOf;

dataset::ClientDataSet &Plants()
{
    return DataModule_PLANT->ClientDataSet_Plant;
}

void EditNote(int plantKey, const QString &note)
{
    QVERIFY(Plants().locate(QStringLiteral("plant_key"), plantKey));
    Plants().edit();
    Plants().fieldByName(QStringLiteral("plant_blob"))->setAsString(note);
}

QString AlertOf(TForm_Plant &w)
{
    return w.TFrame_ApplicationStatusBar1->AlertText();
}

QColor AlertColour(TForm_Plant &w)
{
    return w.TFrame_ApplicationStatusBar1->fcStatusBar1->panel(UiStrings::PanelMainText())->palette().color(
        QPalette::WindowText);
}

} // namespace

class ConnectionLossTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void lostCodeByCause_data();
    void lostCodeByCause();
    void noteSavedOnceTheServerIsBack_data();
    void noteSavedOnceTheServerIsBack();
    void newPlantStaysInInsertUntilTheServerIsBack_data();
    void newPlantStaysInInsertUntilTheServerIsBack();
    void closingWithAPendingChangeAsks_data();
    void closingWithAPendingChangeAsks();
    void conflictIsNoLostConnection();
    void leavingAPreferencesPageWithAPendingChangeAsks_data();
    void leavingAPreferencesPageWithAPendingChangeAsks();

private:
    void bringDown(Cause cause);
    void bringBack();
    QString serverNote(int plantKey);

    testsupport::FirebirdServer m_server;
    std::unique_ptr<testsupport::TempAppFolder> m_folder;
    std::unique_ptr<TDataModule_Database> m_database;
    std::unique_ptr<tablemodules::AllTableModules> m_modules;
};

void ConnectionLossTest::initTestCase()
{
    QString reason;
    if (!m_server.start(&reason))
        QSKIP(qPrintable(reason));
    m_folder = std::make_unique<testsupport::TempAppFolder>();
    QVERIFY(m_folder->isValid());
    servertests::writeInstallation(m_server, m_folder->path());
}

void ConnectionLossTest::init()
{
    // The program as it starts in server mode, on a fresh database.
    QString reason;
    QVERIFY2(m_server.start(&reason), qPrintable(reason));
    QVERIFY2(m_server.createDatabase(QStringLiteral("VERDANTA.IB"), &reason), qPrintable(reason));
    {
        dataset::FirebirdConnection setup;
        setup.Open(m_server.databaseLocation(), m_server.user(), m_server.password());
        for (const QString &sql : TwoPlants)
            dataset::FirebirdQuery(setup).Execute(sql);
    }
    m_database = std::make_unique<TDataModule_Database>();
    DataModule_Database = m_database.get();
    servertests::connectProgram(*m_database, m_folder->path());
    ApplicationGlobal::ActiveScreenCode = ApplicationGlobal::ScreenCodeMain;
    m_modules = std::make_unique<tablemodules::AllTableModules>();
    TDataModule_BRIEFCASECONTAINER().SetPhysicalSizeVariables();
    ApplicationGlobal::DataStoreMode = ApplicationGlobal::DataStoreServer;
}

void ConnectionLossTest::cleanup()
{
    m_modules.reset();
    DataModule_Database = nullptr;
    m_database.reset();
    ApplicationGlobal::DataStoreMode = ApplicationGlobal::DataStoreNone;
}

void ConnectionLossTest::bringDown(Cause cause)
{
    switch (cause) {
    case Cause::Stopped:
        m_server.stop();
        break;
    case Cause::Killed:
        m_server.kill();
        break;
    case Cause::AttachmentKilled: {
        // The administrator ends the program's attachment from another one.
        dataset::FirebirdConnection admin;
        admin.Open(m_server.databaseLocation(), m_server.user(), m_server.password());
        dataset::FirebirdQuery(admin).Execute(
            QStringLiteral("delete from mon$attachments where mon$attachment_id <> current_connection"));
        break;
    }
    }
}

void ConnectionLossTest::bringBack()
{
    QString reason;
    if (!m_server.isRunning())
        QVERIFY2(m_server.restart(&reason), qPrintable(reason));
}

QString ConnectionLossTest::serverNote(int plantKey)
{
    dataset::FirebirdConnection check;
    check.Open(m_server.databaseLocation(), m_server.user(), m_server.password());
    dataset::ClientDataSet rows;
    rows.setData(dataset::FirebirdQuery(check).Fetch(QStringLiteral("select plant_blob from plant where plant_key = ?"),
                                                     QVariantList{plantKey}));
    return rows.isEmpty() ? QStringLiteral("<none>") : rows.fieldByName(QStringLiteral("plant_blob"))->asString();
}

void ConnectionLossTest::lostCodeByCause_data()
{
    // The status codes Firebird 3 reports on the attachment for each way of
    // losing it; a refusal of a live server is no loss. A server that shuts
    // down tells its attachments so, but by the time the attachment is asked
    // the socket may be closed already.
    QTest::addColumn<int>("cause");   // -1: a duplicate key refused
    QTest::addColumn<QList<long>>("codes");
    QTest::newRow("server shut down") << int(Cause::Stopped)
                                      << QList<long>{isc_att_shutdown, isc_net_read_err, isc_net_write_err};
    QTest::newRow("server killed") << int(Cause::Killed) << QList<long>{isc_net_read_err, isc_net_write_err};
    QTest::newRow("attachment killed") << int(Cause::AttachmentKilled) << QList<long>{isc_att_shutdown};
    QTest::newRow("refused, not lost") << -1 << QList<long>{};
}

void ConnectionLossTest::lostCodeByCause()
{
    QFETCH(int, cause);
    QFETCH(QList<long>, codes);
    dataset::FirebirdConnection &connection = m_database->Connection();
    const QString update = QStringLiteral("update plant set plant_blob = ? where plant_key = 2");
    QCOMPARE(dataset::FirebirdQuery(connection).Execute(update, QVariantList{Birch}), 1);
    QList<bool> told;
    m_database->AddConnectionWatcher([&](bool lost) { told << lost; });

    if (cause >= 0)
        bringDown(Cause(cause));
    dataset::ProviderError error{QString()};
    try {
        if (cause >= 0)
            dataset::FirebirdQuery(connection).Execute(update, QVariantList{Edited});
        else
            dataset::FirebirdQuery(connection).Execute(QStringLiteral("insert into plant (plant_key) values (1)"));
        QFAIL("the statement went through");
    } catch (const dataset::ProviderError &e) {
        error = e;
    }
    QCOMPARE(error.connectionLost(), !codes.isEmpty());
    QCOMPARE(m_database->ConnectionLost(), !codes.isEmpty());
    if (codes.isEmpty()) {
        QVERIFY2(error.message().contains(QLatin1String("Key violation")), qPrintable(error.message()));
        QCOMPARE(told, QList<bool>{});
        return;
    }
    QVERIFY2(codes.contains(connection.LostCode()), qPrintable(QString::number(connection.LostCode())));
    QVERIFY(m_database->Connected());   // server mode all the same
    QCOMPARE(told, QList<bool>{true});

    // While the server is away every statement says so at once; the next
    // one after its return connects again first.
    if (cause != int(Cause::AttachmentKilled)) {
        const QString again = ErrorOf([&] { dataset::FirebirdQuery(connection).Execute(update, QVariantList{Edited}); });
        QVERIFY2(again.startsWith(QLatin1String("The connection to the database server is lost")), qPrintable(again));
        bringBack();
    }
    QCOMPARE(dataset::FirebirdQuery(connection).Execute(update, QVariantList{Edited}), 1);
    QVERIFY(!m_database->ConnectionLost());
    QCOMPARE(told, (QList<bool>{true, false}));
    QCOMPARE(serverNote(2), Edited);
}

void ConnectionLossTest::noteSavedOnceTheServerIsBack_data()
{
    QTest::addColumn<int>("cause");
    QTest::addColumn<bool>("button");   // the Reconnect button, else the next post
    QTest::newRow("shut down, Reconnect") << int(Cause::Stopped) << true;
    QTest::newRow("killed, next post") << int(Cause::Killed) << false;
}

void ConnectionLossTest::noteSavedOnceTheServerIsBack()
{
    QFETCH(int, cause);
    QFETCH(bool, button);
    ScriptedPrompt prompt;
    auto w = testsupport::OpenActiveWindow<TForm_Plant>();
    QVERIFY(AlertOf(*w).isEmpty());
    QVERIFY(!w->BitBtn_Reconnect->isVisible());

    // The user is typing the note when the server goes; the post keeps the
    // note pending and says it is not saved.
    EditNote(1, Edited);
    bringDown(Cause(cause));
    const QString message = ErrorOf([&] { w->DBNavigator1->click(DBNavigator::Post); });
    QCOMPARE(message, DataStrings::ChangesKeptPending());
    QCOMPARE(Plants().state(), dataset::dsBrowse);
    QCOMPARE(Plants().changeCount(), 1);
    QVERIFY(DataModule_Database->ConnectionLost());
    QCOMPARE(AlertOf(*w), QStringLiteral("Connection to the server lost: 1 change(s) not saved"));
    QCOMPARE(AlertColour(*w), QColor(Qt::red));
    QVERIFY(w->BitBtn_Reconnect->isVisible());

    // Still away: the button says so and nothing changes.
    QTest::mouseClick(w->BitBtn_Reconnect, Qt::LeftButton);
    QCOMPARE(prompt.texts(ScriptedPrompt::Kind::Information), QStringList{DataStrings::StillNoConnection()});
    QCOMPARE(Plants().changeCount(), 1);

    bringBack();
    QCOMPARE(serverNote(1), Shade);
    if (button) {
        QTest::mouseClick(w->BitBtn_Reconnect, Qt::LeftButton);
    } else {
        EditNote(2, Birch);
        QCOMPARE(ErrorOf([&] { w->DBNavigator1->click(DBNavigator::Post); }), QString());
        QCOMPARE(serverNote(2), Birch);
    }
    QCOMPARE(Plants().changeCount(), 0);
    QVERIFY(!DataModule_Database->ConnectionLost());
    QCOMPARE(serverNote(1), Edited);
    QVERIFY(AlertOf(*w).isEmpty());
    QVERIFY(!w->BitBtn_Reconnect->isVisible());
    QCOMPARE(prompt.texts(ScriptedPrompt::Kind::Information).size(), 1);
    QTest::mouseClick(w->BitBtn_Close, Qt::LeftButton);
    QVERIFY(!w->isVisible());
}

void ConnectionLossTest::newPlantStaysInInsertUntilTheServerIsBack_data()
{
    QTest::addColumn<bool>("postWhileAway");   // else the server is back before the first post
    QTest::newRow("posted while away") << true;
    QTest::newRow("server restarted meanwhile") << false;
}

void ConnectionLossTest::newPlantStaysInInsertUntilTheServerIsBack()
{
    // The new plant's key comes from the server's counter, so the post
    // itself needs the server; the first post after its return gets it.
    QFETCH(bool, postWhileAway);
    ScriptedPrompt prompt;
    auto w = testsupport::OpenActiveWindow<TForm_Plant>();
    w->DBNavigator1->click(DBNavigator::Insert);
    Plants().fieldByName(QStringLiteral("plant_latin_name"))->setAsString(QStringLiteral("Cornus alba"));
    Plants().fieldByName(QStringLiteral("plant_price_category"))->setAsString(QStringLiteral("Trees"));
    bringDown(Cause::Killed);
    if (postWhileAway) {
        const QString message = ErrorOf([&] { w->DBNavigator1->click(DBNavigator::Post); });
        QVERIFY2(message.startsWith(QLatin1String("The connection to the database server is lost.")), qPrintable(message));
        QCOMPARE(Plants().state(), dataset::dsInsert);
        QCOMPARE(AlertOf(*w), QStringLiteral("Connection to the server lost"));
        QVERIFY(w->BitBtn_Reconnect->isVisible());
    }
    bringBack();
    QCOMPARE(ErrorOf([&] { w->DBNavigator1->click(DBNavigator::Post); }), QString());
    QCOMPARE(Plants().state(), dataset::dsBrowse);
    QCOMPARE(Plants().fieldByName(QStringLiteral("plant_key"))->asInteger(), 3);
    QCOMPARE(Plants().changeCount(), 0);
    QVERIFY(AlertOf(*w).isEmpty());
    QCOMPARE(serverNote(3), QString());   // the plant is there, without a note
}

void ConnectionLossTest::closingWithAPendingChangeAsks_data()
{
    QTest::addColumn<bool>("mainWindow");   // else the plant window
    QTest::addColumn<bool>("lose");         // the answer: close and lose the change
    QTest::newRow("plant window, stay") << false << false;
    QTest::newRow("plant window, lose") << false << true;
    QTest::newRow("main window, stay") << true << false;
    QTest::newRow("main window, lose") << true << true;
}

void ConnectionLossTest::closingWithAPendingChangeAsks()
{
    QFETCH(bool, mainWindow);
    QFETCH(bool, lose);
    ScriptedPrompt prompt;
    std::unique_ptr<TForm_Plant> plantWindow;
    std::unique_ptr<TForm_Main> main;
    QWidget *window = nullptr;
    QAbstractButton *close = nullptr;
    if (mainWindow) {
        // The plant module's rows stay open after its window closed.
        DataModule_PLANT->DataSetOpen();
        main = std::make_unique<TForm_Main>();
        main->show();
        window = main.get();
    } else {
        plantWindow = testsupport::OpenActiveWindow<TForm_Plant>();
        window = plantWindow.get();
        close = plantWindow->BitBtn_Close;
    }
    const auto closeWindow = [&] {
        if (close)
            QTest::mouseClick(close, Qt::LeftButton);
        else
            window->close();
    };

    EditNote(1, Edited);
    bringDown(Cause::Stopped);
    QCOMPARE(ErrorOf([] { Plants().post(); }), DataStrings::ChangesKeptPending());
    prompt.answer(lose);
    closeWindow();
    QCOMPARE(prompt.texts(ScriptedPrompt::Kind::ConfirmOkCancel), QStringList{DataStrings::DiscardPendingChanges().arg(1)});
    QCOMPARE(window->isVisible(), !lose);
    bringBack();
    if (lose) {
        QCOMPARE(serverNote(1), Shade);
        return;
    }
    // Closing again once the server is back saves the change and asks nothing.
    closeWindow();
    QVERIFY(!window->isVisible());
    QCOMPARE(prompt.texts(ScriptedPrompt::Kind::ConfirmOkCancel).size(), 1);
    QCOMPARE(serverNote(1), Edited);
}

namespace {

// The reconcile window as the user sees the plant window behind it: what
// its status bar shows while the question is up.
class WatchingDialog : public IReconcileErrorDialog {
public:
    explicit WatchingDialog(std::function<void()> look) : m_look(std::move(look)) {}
    dataset::ReconcileAction Execute(dataset::ClientDataSet &, dataset::ReconcileError &, dataset::UpdateKind) override
    {
        // The window's own pending updates run while a modal window is up.
        QCoreApplication::processEvents();
        m_look();
        return dataset::ReconcileAction::Skip;
    }

private:
    std::function<void()> m_look;
};

} // namespace

// Another desk saved the same note first: the reconcile window asks, and
// nothing in the plant window says the server is lost or offers Reconnect,
// neither while the question is up nor after.
void ConnectionLossTest::conflictIsNoLostConnection()
{
    ScriptedPrompt prompt;
    auto w = testsupport::OpenActiveWindow<TForm_Plant>();
    QString alertDuring = QStringLiteral("<not asked>");
    bool reconnectDuring = true;
    WatchingDialog dialog([&] {
        alertDuring = AlertOf(*w);
        reconnectDuring = w->BitBtn_Reconnect->isVisible();
    });
    m_database->SetReconcileErrorDialog(&dialog);
    {
        dataset::FirebirdConnection otherDesk;
        otherDesk.Open(m_server.databaseLocation(), m_server.user(), m_server.password());
        dataset::FirebirdQuery(otherDesk).Execute(QStringLiteral("update plant set plant_blob = ? where plant_key = 1"),
                                                  QVariantList{Birch});
    }
    EditNote(1, Edited);
    w->DBNavigator1->click(DBNavigator::Post);
    m_database->SetReconcileErrorDialog(nullptr);
    QCoreApplication::processEvents();

    QCOMPARE(alertDuring, QString());
    QVERIFY(!reconnectDuring);
    QVERIFY(AlertOf(*w).isEmpty());
    QVERIFY(!w->BitBtn_Reconnect->isVisible());
    QCOMPARE(serverNote(1), Birch);
}

void ConnectionLossTest::leavingAPreferencesPageWithAPendingChangeAsks_data()
{
    QTest::addColumn<bool>("pageChange");   // else the window is closed
    QTest::addColumn<bool>("lose");         // the answer: leave and lose the change
    QTest::newRow("another page, stay") << true << false;
    QTest::newRow("another page, lose") << true << true;
    QTest::newRow("close, stay") << false << false;
    QTest::newRow("close, lose") << false << true;
}

// A list entry posted while the server is away is kept; the page's tables
// close with it when the page is left or the window closed, so that asks
// first. Once the server is back, leaving saves the entry and asks nothing.
void ConnectionLossTest::leavingAPreferencesPageWithAPendingChangeAsks()
{
    QFETCH(bool, pageChange);
    QFETCH(bool, lose);
    {
        dataset::FirebirdConnection setup;
        setup.Open(m_server.databaseLocation(), m_server.user(), m_server.password());
        dataset::FirebirdQuery(setup).Execute(
            QStringLiteral("insert into application_fields (application_section_key, application_field_sequence_key, "
                           "application_field_key) values ('ControlMedia', 1, 'Peat')"));
    }
    const auto stored = [this] {
        dataset::FirebirdConnection check;
        check.Open(m_server.databaseLocation(), m_server.user(), m_server.password());
        dataset::ClientDataSet rows;
        rows.setData(dataset::FirebirdQuery(check).Fetch(QStringLiteral(
            "select application_field_key from application_fields where application_section_key = 'ControlMedia'")));
        return rows.fieldByName(QStringLiteral("application_field_key"))->asString();
    };
    ScriptedPrompt prompt;
    QString kept;
    QStringList askedFirst;
    bool leftFirst = true;
    bool leftAfter = false;
    QTimer::singleShot(0, [&] {
        auto *w = qobject_cast<TForm_Preferences *>(QApplication::activeModalWidget());
        if (!w)
            return;
        const QString media = QStringLiteral("Frame_ControlMedia1");
        w->SelectNode(QStringLiteral("Control"), QStringLiteral("Media"));
        const auto leave = [&] {
            if (pageChange)
                w->SelectNode(QStringLiteral("Control"), QStringLiteral("Multch"));
            else
                QTest::mouseClick(w->CloseBtn, Qt::LeftButton);
            QCoreApplication::processEvents();
            return pageChange ? w->CurrentFrameName() != media : !w->isVisible();
        };
        dataset::ClientDataSet &fields = DataModule_APPLICATIONFIELDS->ClientDataSet_ApplicationFields;
        fields.edit();
        fields.fieldByName(QStringLiteral("application_field_key"))->setAsString(QStringLiteral("Coir"));
        bringDown(Cause::Stopped);
        kept = ErrorOf([&] { w->DBNavigator1->click(DBNavigator::Post); });
        prompt.answer(lose);
        leftFirst = leave();
        askedFirst = prompt.texts(ScriptedPrompt::Kind::ConfirmOkCancel);
        if (!leftFirst) {
            bringBack();
            leftAfter = leave();
        }
        if (w->isVisible())
            QTest::mouseClick(w->CloseBtn, Qt::LeftButton);
    });
    TForm_Preferences::Execute(nullptr);
    bringBack();
    QCOMPARE(kept, DataStrings::ChangesKeptPending());
    QCOMPARE(askedFirst, QStringList{DataStrings::DiscardPendingChanges().arg(1)});
    QCOMPARE(leftFirst, lose);
    QCOMPARE(prompt.texts(ScriptedPrompt::Kind::ConfirmOkCancel).size(), 1);
    if (lose) {
        QCOMPARE(stored(), QStringLiteral("Peat"));
        return;
    }
    QVERIFY(leftAfter);
    QCOMPARE(stored(), QStringLiteral("Coir"));
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    testsupport::FailOnReportedErrors();
    ConnectionLossTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_connectionloss.moc"

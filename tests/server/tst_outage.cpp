// The server stops while a desk edits a plant: the apply fails and the
// change stays pending in the dataset's change log, never reported as
// saved; once the server is back, a new connection applies it.
#include "platform/core/exception.h"
#include "platform/dataset/field.h"
#include "platform/dataset/firebirdquery.h"
#include "support/firebirdserver.h"
#include "support_desk.h"

#include <QtTest>

#include <memory>

using servertests::Desk;
using servertests::serverValue;

// Both data rows share one server, so each row leaves it running again for the next. A skip in
// initTestCase() skips the test function too.
class OutageTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void pendingChangeSurvivesTheServerStopping_data();
    void pendingChangeSurvivesTheServerStopping();

private:
    testsupport::FirebirdServer m_server;
};

void OutageTest::initTestCase()
{
    QString reason;
    if (!m_server.start(&reason))
        QSKIP(qPrintable(reason));
}

void OutageTest::cleanupTestCase()
{
    m_server.stop();
}

void OutageTest::pendingChangeSurvivesTheServerStopping_data()
{
    QTest::addColumn<bool>("crash");
    QTest::newRow("server shut down") << false;
    QTest::newRow("server killed") << true;
}

void OutageTest::pendingChangeSurvivesTheServerStopping()
{
    QFETCH(bool, crash);
    QString reason;
    // The server normally runs already and start() returns at once; it launches one only if the
    // row before failed between its stop and its restart.
    QVERIFY2(m_server.start(&reason), qPrintable(reason));
    // A file for each row, so the second row never replaces a database the running server has
    // already opened.
    const QString file = crash ? QStringLiteral("KILLED.IB") : QStringLiteral("STOPPED.IB");
    QVERIFY2(m_server.createDatabase(file, &reason), qPrintable(reason));
    const QString location = m_server.databaseLocation(file);
    const QString before = QStringLiteral("<p>Shade.</p>");
    const QString edited = QStringLiteral("<p>Shade. Water in summer.</p>");
    {
        dataset::FirebirdConnection setup;
        setup.Open(location, m_server.user(), m_server.password());
        dataset::FirebirdQuery(setup).Execute(
            QStringLiteral("insert into PLANT (plant_key, plant_blob) values (1, ?)"), QVariantList{before});
    }
    Desk desk(location, m_server.user(), m_server.password());

    // The user is typing the note when the server goes.
    desk.plants().locate(QStringLiteral("PLANT_KEY"), 1);
    desk.plants().edit();
    desk.plants().fieldByName(QStringLiteral("PLANT_BLOB"))->setAsString(edited);
    // Both calls wait for the process to end before they return, so the apply below finds no
    // server.
    crash ? m_server.kill() : m_server.stop();
    // Posted outside the try: an exception here must not pass for the failed apply that the test
    // looks for.
    desk.plants().post();

    bool failed = false;
    try {
        // The failure may come as a count of errors or as an exception; either will do, but a
        // plain 0 would mean the change was taken for saved.
        failed = desk.apply() > 0;
    } catch (const core::Exception &) {
        failed = true;
    }
    QVERIFY2(failed, "the apply reported the change as saved with no server");
    QCOMPARE(desk.plants().changeCount(), 1);
    QCOMPARE(desk.value(1, QStringLiteral("PLANT_BLOB")), QVariant(edited));

    // A later start keeps the port, so the location taken before the stop still names the
    // database.
    QVERIFY2(m_server.restart(&reason), qPrintable(reason));
    dataset::FirebirdConnection check;
    check.Open(location, m_server.user(), m_server.password());
    // Proves that the failed apply left nothing behind on the server before the second one runs.
    QCOMPARE(serverValue(check, 1, QStringLiteral("PLANT_BLOB")), QVariant(before));

    // The desk and its pending change stay as they are; only the connection is opened anew.
    desk.connection().Open(location, m_server.user(), m_server.password());
    desk.answer = dataset::ReconcileAction::Abort;
    QCOMPARE(desk.apply(), 0);
    QCOMPARE(desk.plants().changeCount(), 0);
    QCOMPARE(serverValue(check, 1, QStringLiteral("PLANT_BLOB")), QVariant(edited));
}

QTEST_GUILESS_MAIN(OutageTest)
#include "tst_outage.moc"

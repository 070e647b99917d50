/*
 * Puts the three signals into the disposition a row asks for, constructs the termination object,
 * raises the row's signals and compares the numbers it requests with the expected list. The
 * disposition found at construction matters: a signal ignored by then is still raised but must not
 * be requested. The handlers in place before a row are saved ahead of it and put back after it, so
 * the rows don't affect each other.
 */
#include "apptests.h"

#include "platform/core/terminationsignals.h"

#include <QtTest>

#include <csignal>

// The signals are raised in this process: each reaches the handler before
// raise() returns, and the requests come out of the pipe in their order.
class TerminationSignalsTest : public QObject {
    Q_OBJECT

    static constexpr int Handled[] = {SIGTERM, SIGHUP, SIGINT};
    struct sigaction m_saved[3] = {};

private slots:
    void init()
    {
        for (int i = 0; i < 3; ++i)
            ::sigaction(Handled[i], nullptr, &m_saved[i]);
    }
    void cleanup()
    {
        // QtTest runs this even when a comparison has ended the test early.
        for (int i = 0; i < 3; ++i)
            ::sigaction(Handled[i], &m_saved[i], nullptr);
    }

    void requestsArriveInTheEventLoop_data();
    void requestsArriveInTheEventLoop();
};

void TerminationSignalsTest::requestsArriveInTheEventLoop_data()
{
    QTest::addColumn<int>("ignoredAtStart");
    QTest::addColumn<QList<int>>("raised");
    QTest::addColumn<QList<int>>("requested");
    QTest::newRow("each signal") << 0 << QList<int>{SIGHUP, SIGINT, SIGTERM} << QList<int>{SIGHUP, SIGINT, SIGTERM};
    QTest::newRow("repeated") << 0 << QList<int>{SIGTERM, SIGTERM} << QList<int>{SIGTERM, SIGTERM};
    // Started with nohup, or as a shell's background job.
    QTest::newRow("SIGHUP ignored at start") << int(SIGHUP) << QList<int>{SIGHUP, SIGTERM} << QList<int>{SIGTERM};
    QTest::newRow("SIGINT ignored at start") << int(SIGINT) << QList<int>{SIGINT, SIGHUP} << QList<int>{SIGHUP};
}

void TerminationSignalsTest::requestsArriveInTheEventLoop()
{
    QFETCH(int, ignoredAtStart);
    QFETCH(QList<int>, raised);
    QFETCH(QList<int>, requested);
    // This has to come before the object is constructed, which is the start the row names speak
    // of.
    for (const int signalNumber : Handled)
        ::signal(signalNumber, signalNumber == ignoredAtStart ? SIG_IGN : SIG_DFL);

    QList<int> received;
    core::TerminationSignals termination;
    connect(&termination, &core::TerminationSignals::Requested, this,
            [&received](int signalNumber) { received.append(signalNumber); });
    for (const int signalNumber : raised)
        QCOMPARE(::raise(signalNumber), 0);
    // Nothing runs in the handler itself.
    QVERIFY(received.isEmpty());
    // Runs the event loop until the lists match or the time limit passes.
    QTRY_COMPARE(received, requested);
}

int runTerminationSignalsTests(int argc, char **argv)
{
    TerminationSignalsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_terminationsignals.moc"

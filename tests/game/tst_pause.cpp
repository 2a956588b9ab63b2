/*
 * Tests CooperativePause, a wait that keeps dispatching events until its deadline. Queued calls
 * and timers run inside wait. A wait begun from within another keeps its own deadline. abort ends
 * a wait at once. A pace factor scales durations, and the deadline is read from a clock that can
 * be passed in.
 */
#include "game/CooperativePause.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

using namespace std::chrono_literals;

class PauseTest : public QObject
{
    Q_OBJECT

private slots:
    void zeroDispatchesOnce();
    void handlersRunInside();
    void nestedPausesAreIndependent();
    void abortEndsAtOnce();
    void paceScales();
    void followsTheMonotonicClock();
};

// Even a zero wait processes pending events once, so the queued lambda has run when it returns.
void PauseTest::zeroDispatchesOnce()
{
    CooperativePause pause;
    bool ran = false;
    QMetaObject::invokeMethod(
        qApp, [&] { ran = true; }, Qt::QueuedConnection);
    pause.wait(0ms);
    QVERIFY(ran);
}

void PauseTest::handlersRunInside()
{
    CooperativePause pause;
    int ticks = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, this, [&] { ++ticks; });
    timer.start(10);
    QElapsedTimer clock;
    clock.start();
    pause.wait(200ms);
    QVERIFY(clock.elapsed() >= 200);
    QVERIFY(ticks >= 5);
}

// The inner wait, begun by a timer during the outer one, runs its full 300 ms although the outer
// deadline at 100 ms passes meanwhile.
void PauseTest::nestedPausesAreIndependent()
{
    CooperativePause pause;
    QElapsedTimer clock;
    clock.start();
    qint64 innerEnded = -1;
    QTimer::singleShot(20, this, [&] {
        pause.wait(300ms); // outlives the outer pause's deadline
        innerEnded = clock.elapsed();
    });
    pause.wait(100ms);
    QVERIFY(innerEnded >= 300);
    QVERIFY(clock.elapsed() >= innerEnded); // the outer one resumed only after the inner ended
}

void PauseTest::abortEndsAtOnce()
{
    CooperativePause pause;
    QTimer::singleShot(20, this, [&] { pause.abort(); });
    QElapsedTimer clock;
    clock.start();
    pause.wait(60s);
    QVERIFY(clock.elapsed() < 5000);
    QVERIFY(pause.aborted());
}

// A pace of 0.01 turns 60 s into 600 ms and a 10 s wait into about 100 ms.
void PauseTest::paceScales()
{
    CooperativePause pause(0.01);
    QCOMPARE(pause.scaled(60s), 600ms);
    QElapsedTimer clock;
    clock.start();
    pause.wait(10s);
    QVERIFY(clock.elapsed() >= 100);
    QVERIFY(clock.elapsed() < 5000);
}

void PauseTest::followsTheMonotonicClock()
{
    // the wait ends by the clock it is given: one that has moved past the deadline ends it
    const auto start = CooperativePause::Clock::now();
    int reads = 0;
    // The clock gives start on the first read and start + 10 s on the second. The 3 s deadline has
    // therefore passed at the second read, and wait returns after exactly two reads.
    CooperativePause pause(1.0, [&] { return reads++ == 0 ? start : start + 10s; });
    QElapsedTimer clock;
    clock.start();
    pause.wait(3s);
    QVERIFY(clock.elapsed() < 1000);
    QCOMPARE(reads, 2);
}

QTEST_GUILESS_MAIN(PauseTest)
#include "tst_pause.moc"

#pragma once

#include <QDialog>

#include <optional>

class MainWindow;
class QTimer;
class WriteSequence;

namespace Ui {
class Test1Dialog;
}

// A repeated start/stop motion test in the speed loop: for each cycle a speed
// for a number of ticks, then zero, then wait until the speed feedback is at
// rest, let the motor settle 300 ticks and report the rotation pulse count.
// The link poll is stopped while it runs, so the link carries only the
// test's own exchanges.
class Test1Dialog : public QDialog
{
    Q_OBJECT

public:
    explicit Test1Dialog(MainWindow *owner);
    ~Test1Dialog() override;

    // A speed feedback text at rest: a number within -2..2. Nothing when the
    // text is no number (a failed read), which is never taken for rest.
    static std::optional<bool> atRest(const QString &speedText);
    // Failed speed reads in a row after which the test gives up.
    static constexpr int MaxFailedReads = 3;

    MainWindow *paraTableWindow = nullptr;
    QTimer *testTimer = nullptr;
    int step = 0;
    int cyclesDone = 0;
    int tickCount = 0;
    int speedSetpoint = 0;
    int intervalTicks = 0;
    int cycleCount = 0;
    int failedReads = 0;
    Ui::Test1Dialog *ui = nullptr;

public slots:
    void on_pushButton_clicked();
    void on_pushButton_2_clicked();
    void set_time();

private:
    void write(const QString &address, const QString &value);
    // The start's writes have all been acknowledged: the cycles begin, the
    // first once the motor was read at rest.
    void beginCycles();
    // The start's writes as one list: the enable goes out only once the
    // drive took the zero speed before it.
    WriteSequence *m_start = nullptr;
    bool m_startCancelled = false;
    // Step 3 reads the speed before the first cycle too; at rest there, the
    // test goes on to cycle 1 rather than to the settling of step 4.
    bool m_restBeforeFirstCycle = false;
    // The speed read of step 3 and the pulse read of step 4 go out without
    // blocking; the tick waits while one is on the line.
    void takeSpeed(const QString &speedText);
    void takePulses(const QString &pulses);
    bool m_readInFlight = false;
    // Ends the test: the disable is queued whatever the link says, so it
    // reaches the drive as soon as the link answers.
    void endTest();
};

#include "factory/test1dialog.h"

#include "app/dialogseam.h"
#include "hub/mainwindow.h"
#include "hub/writesequence.h"
#include "ui_test1dialog.h"
#include "wizard/wizardmainwindow.h"

#include <QTimer>

#include <iterator>
#include <utility>

namespace
{

// Requests of the hub's request queue.
constexpr int SoftwareDisable = 4;
constexpr int SettleTicks = 300;

} // namespace

Test1Dialog::Test1Dialog(MainWindow *owner) : QDialog(owner), paraTableWindow(owner)
{
    ui = new Ui::Test1Dialog;
    ui->setupUi(this);
    testTimer = new QTimer(this);
    testTimer->setInterval(1);
    connect(testTimer, &QTimer::timeout, this, &Test1Dialog::set_time);
    setWindowTitle(QStringLiteral("测试"));
    hide();
    resize(400, 200);
}

Test1Dialog::~Test1Dialog()
{
    delete ui;
}

std::optional<bool> Test1Dialog::atRest(const QString &speedText)
{
    bool ok = false;
    const qlonglong speed = speedText.trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return speed >= -2 && speed <= 2;
}

void Test1Dialog::write(const QString &address, const QString &value)
{
    if (paraTableWindow->wizardWindow)
        paraTableWindow->wizardWindow->writeParaByAddress(address, value);
}

void Test1Dialog::on_pushButton_clicked()
{
    if (testTimer->isActive() || (m_start && m_start->isRunning()))
        return;
    if (paraTableWindow->linkGate(this) != 0)
        return;
    // Software disable, command 3, speed loop, a zero speed, software
    // enable, command 3: one ordered list, so the drive is enabled only once
    // it holds the zero speed, never on a speed left from before.
    static const std::pair<const char *, const char *> writes[] = { { "1000", "1" },
        { "1024", "3" }, { "100A", "0001" }, { "1002", "0" }, { "1000", "10" }, { "1024", "3" } };
    if (!m_start) {
        m_start = new WriteSequence(paraTableWindow, this);
        connect(m_start, &WriteSequence::finished, this, [this](bool allAcknowledged, int failed) {
            if (m_startCancelled)
                return;
            if (allAcknowledged) {
                beginCycles();
                return;
            }
            // Whatever failed, the drive may have been enabled by then.
            paraTableWindow->enqueueRequest(SoftwareDisable);
            paraTableWindow->pollTimer->start();
            const auto &w = writes[qBound(0, failed, int(std::size(writes)) - 1)];
            dialogs::warning(this, QStringLiteral("Tips"),
                QStringLiteral("The test did not start: it stopped at step %1 (%2 := %3). The "
                               "drive was told to disable.")
                    .arg(failed + 1)
                    .arg(QLatin1String(w.first), QLatin1String(w.second)));
        });
    }
    m_start->clear();
    for (const auto &[address, value] : writes)
        m_start->addWrite(QLatin1String(address), QLatin1String(value));
    m_startCancelled = false;
    speedSetpoint = ui->spinBox_2->value();
    intervalTicks = ui->spinBox_3->value();
    cycleCount = ui->spinBox->value();
    ui->textEdit->clear();
    paraTableWindow->pollTimer->stop();
    // A refusal (a parameter missing from the table, say) has said why and
    // sent nothing.
    if (!m_start->start())
        paraTableWindow->pollTimer->start();
}

void Test1Dialog::beginCycles()
{
    step = 3;
    m_restBeforeFirstCycle = true;
    cyclesDone = 0;
    tickCount = 0;
    failedReads = 0;
    testTimer->start();
}

void Test1Dialog::endTest()
{
    testTimer->stop();
    paraTableWindow->enqueueRequest(SoftwareDisable);
    paraTableWindow->pollTimer->start();
}

void Test1Dialog::set_time()
{
    if (cyclesDone >= cycleCount) {
        ui->textEdit->append(QStringLiteral("测试完成\n"));
        endTest();
        return;
    }
    switch (step) {
    case 0:
        write(QStringLiteral("1024"), QStringLiteral("3"));
        step = 1;
        break;
    case 1:
        write(QStringLiteral("1002"), QString::number(speedSetpoint));
        tickCount = 0;
        step = 2;
        break;
    case 2:
        if (++tickCount >= intervalTicks) {
            // 0 rather than an empty text: the same stop, and the table
            // shows what the drive holds.
            write(QStringLiteral("1002"), QStringLiteral("0"));
            step = 3;
        }
        break;
    case 3:
        if (!m_readInFlight)
            m_readInFlight = paraTableWindow->link().startTextRead(QStringLiteral("1306"), 2, this,
                [this](const QString &speed) { takeSpeed(speed); });
        break;
    case 4:
        if (m_readInFlight)
            break;
        if (++tickCount > SettleTicks)
            m_readInFlight = paraTableWindow->link().startTextRead(QStringLiteral("1308"), 2, this,
                [this](const QString &pulses) { takePulses(pulses); });
        break;
    default:
        step = 0;
        break;
    }
}

void Test1Dialog::takeSpeed(const QString &speedText)
{
    m_readInFlight = false;
    // Stopped, or already past this step, while the read was on the line.
    if (!testTimer->isActive() || step != 3)
        return;
    // A read that failed says nothing about the motor: it is never taken for
    // rest, and three in a row end the test.
    const auto rest = atRest(speedText);
    if (!rest) {
        if (++failedReads >= MaxFailedReads) {
            endTest();
            ui->textEdit->append(QStringLiteral("速度读取失败，测试停止"));
            dialogs::warning(nullptr, QStringLiteral("Tips"),
                QStringLiteral("The speed could not be read %1 times in a row; "
                               "the test was stopped and the drive disabled.")
                    .arg(MaxFailedReads));
        }
        return;
    }
    failedReads = 0;
    if (*rest) {
        tickCount = 0;
        step = m_restBeforeFirstCycle ? 0 : 4;
        m_restBeforeFirstCycle = false;
    }
}

void Test1Dialog::takePulses(const QString &pulses)
{
    m_readInFlight = false;
    if (!testTimer->isActive() || step != 4)
        return;
    ++cyclesDone;
    ui->textEdit->append(QStringLiteral("第%1次,旋转脉冲数：%2\n").arg(cyclesDone).arg(pulses));
    step = 0;
}

void Test1Dialog::on_pushButton_2_clicked()
{
    // A start still on its way sends nothing more; the disable below goes
    // out after its step in flight.
    if (m_start && m_start->isRunning()) {
        m_startCancelled = true;
        m_start->cancel();
    }
    testTimer->stop();
    paraTableWindow->pollTimer->start();
    // The disable is queued even when the link check refuses: the request
    // queue keeps it until the link answers.
    paraTableWindow->linkGate(this);
    paraTableWindow->enqueueRequest(SoftwareDisable);
}

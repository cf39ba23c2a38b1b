#include "factory/test1dialog.h"

#include "app/dialogseam.h"
#include "hub/mainwindow.h"
#include "ui_test1dialog.h"
#include "wizard/wizardmainwindow.h"

#include <QTimer>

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
    if (testTimer->isActive())
        return;
    if (paraTableWindow->linkGate(this) != 0)
        return;
    // The writes wait in the write queue in this order; every later write
    // of the test queues behind them, so no pause is needed before the
    // first tick.
    write(QStringLiteral("1000"), QStringLiteral("1"));
    write(QStringLiteral("1024"), QStringLiteral("3"));
    write(QStringLiteral("100A"), QStringLiteral("0001"));
    write(QStringLiteral("1000"), QStringLiteral("10"));
    write(QStringLiteral("1024"), QStringLiteral("3"));
    step = 0;
    cyclesDone = 0;
    tickCount = 0;
    failedReads = 0;
    speedSetpoint = ui->spinBox_2->value();
    intervalTicks = ui->spinBox_3->value();
    cycleCount = ui->spinBox->value();
    ui->textEdit->clear();
    paraTableWindow->pollTimer->stop();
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
        step = 4;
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
    testTimer->stop();
    paraTableWindow->pollTimer->start();
    // The disable is queued even when the link check refuses: the request
    // queue keeps it until the link answers.
    paraTableWindow->linkGate(this);
    paraTableWindow->enqueueRequest(SoftwareDisable);
}

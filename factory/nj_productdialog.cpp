/*
 * Writes and reads two-byte settings of a drive as small state machines driven by timers. A button
 * passes through start(), which resets the shared counters and starts that sequence's timer; its
 * ticks then perform one step at a time. stage counts the two bytes and step the exchanges within
 * a byte. Queued writes advance the step from onWriteFinished(), while reads leave their byte for
 * a later tick to collect. Since these counters are shared, start() refuses while another sequence
 * runs or a write is still awaited.
 */
#include "factory/nj_productdialog.h"

#include "app/dialogseam.h"
#include "app/ttkgiflabelwidget.h"
#include "link/writequeue.h"
#include "hub/mainwindow.h"
#include "ui_nj_productdialog.h"

#include <QTimer>

namespace
{

constexpr std::uint16_t ItemSelect = 0x1165;
constexpr std::uint16_t ItemValue = 0x1166;
constexpr std::uint16_t ItemCommand = 0x1193;
constexpr std::uint16_t ItemResult = 0x1167;
constexpr int WriteItem = 10;
constexpr int ReadItem = 11;
// Failed exchanges in a row after which a sequence gives up.
constexpr int MaxRetries = 5;

const QString WriteOk = QStringLiteral("---------写入成功");
const QString WriteFailed = QStringLiteral("---------写入失败");
const QString ReadOk = QStringLiteral("---------读取成功");
const QString ReadFailed = QStringLiteral("---------读取失败");

} // namespace

NJ_ProductDialog::NJ_ProductDialog(MainWindow *owner) : QDialog(owner), paraTableWindow(owner)
{
    ui = new Ui::NJ_ProductDialog;
    ui->setupUi(this);
    createProductTimers();
    setCalibrationEnabled(false);
    ui->label_2->setText(QStringLiteral(" "));
    ui->label_3->setText(QStringLiteral(" "));
    baseTitle = QStringLiteral("一些测试（内部）");
    setWindowTitle(baseTitle);
    hide();
    resize(600, 300);
}

NJ_ProductDialog::~NJ_ProductDialog()
{
    delete ui;
}

int NJ_ProductDialog::zeroPointOf(std::uint16_t bytes)
{
    return std::int16_t(bytes);
}

void NJ_ProductDialog::createProductTimers()
{
    busyHideTimer = new QTimer(this);
    busyHideTimer->setInterval(100);
    connect(busyHideTimer, &QTimer::timeout, this, &NJ_ProductDialog::setTimer2);
    busyGif = new TTKGifLabelWidget(cicle_blue, this);
    busyGif->setGifKind(cicle_blue);
    busyGif->move(170, 50);
    busyGif->raise();
    setBusyGif(0, 0);
    // The table holds the addresses of the timer members, so the loop can create each timer and
    // store it in its own field.
    const struct {
        QTimer **timer;
        int ms;
        void (NJ_ProductDialog::*slot)();
    } timers[] = { { &calibrationWriteTimer, 50, &NJ_ProductDialog::set_time },
        { &calibrationReadTimer, 60, &NJ_ProductDialog::setTimer3 },
        { &zeroPointWriteTimer, 100, &NJ_ProductDialog::set_time4 },
        { &zeroPointReadTimer, 100, &NJ_ProductDialog::set_time5 } };
    for (const auto &t : timers) {
        *t.timer = new QTimer(this);
        (*t.timer)->setInterval(t.ms);
        connect(*t.timer, &QTimer::timeout, this, t.slot);
    }
}

void NJ_ProductDialog::showBusyGif(int ms)
{
    // Placed anew on each show because the dialog can be resized: at 600 by 300 the animation sits
    // at 240, 75.
    busyGif->move(2 * width() / 5, height() / 4);
    busyGif->show();
    busyGif->startGif();
    busyHideTimer->setInterval(ms);
    busyHideTimer->start();
}

// The time is used with mode 1 only; any other mode hides the animation at once.
void NJ_ProductDialog::setBusyGif(int mode, int ms)
{
    if (mode == 1) {
        showBusyGif(ms);
        return;
    }
    busyGif->hide();
    busyGif->stopGif();
}

// Stopping the repeating timer on its first timeout makes it act as a single shot.
void NJ_ProductDialog::setTimer2()
{
    busyHideTimer->stop();
    setBusyGif(0, 0);
}

void NJ_ProductDialog::setCalibrationEnabled(bool enabled)
{
    ui->spinBox->setEnabled(enabled);
    ui->spinBox_4->setEnabled(enabled);
}

void NJ_ProductDialog::on_checkBox_clicked(bool checked)
{
    setCalibrationEnabled(checked);
}

QTimer *NJ_ProductDialog::timerOf(Sequence sequence) const
{
    switch (sequence) {
    case Sequence::CalibrationWrite:
        return calibrationWriteTimer;
    case Sequence::CalibrationRead:
        return calibrationReadTimer;
    case Sequence::ZeroPointWrite:
        return zeroPointWriteTimer;
    case Sequence::ZeroPointRead:
        break;
    }
    return zeroPointReadTimer;
}

// The awaited write counts as running even with all timers stopped. tick() can stop a timer on a
// refused link check while a write is still queued, and a new sequence must not start over it.
bool NJ_ProductDialog::running() const
{
    return calibrationWriteTimer->isActive() || calibrationReadTimer->isActive()
        || zeroPointWriteTimer->isActive() || zeroPointReadTimer->isActive() || m_pendingWrite != 0;
}

void NJ_ProductDialog::on_pushButton_clicked()
{
    start(Sequence::CalibrationWrite);
}

void NJ_ProductDialog::on_pushButton_2_clicked()
{
    start(Sequence::CalibrationRead);
}

void NJ_ProductDialog::on_pushButton_3_clicked()
{
    start(Sequence::ZeroPointWrite);
}

void NJ_ProductDialog::on_pushButton_4_clicked()
{
    start(Sequence::ZeroPointRead);
}

void NJ_ProductDialog::start(Sequence sequence)
{
    if (paraTableWindow->linkGate(this) != 0)
        return;
    // The sequences share their step counters: one at a time.
    if (running())
        return;
    if (sequence == Sequence::ZeroPointWrite) {
        const int v = ui->spinBox_2->value();
        // Two bytes carry the zero point, which reads back as a signed
        // 16-bit value: anything outside would not come back as written.
        if (v < -32768 || v > 32767) {
            dialogs::warning(nullptr, QStringLiteral("Tips"),
                QStringLiteral("The zero point %1 is outside -32768..32767; nothing "
                               "was written.")
                    .arg(v));
            return;
        }
    }
    // Connected on the first start and only once, so later starts do not stack up further
    // connections.
    if (!m_connected) {
        connect(paraTableWindow->writeQueue, &SingleWriteQueue::writeFinished, this,
            &NJ_ProductDialog::onWriteFinished);
        m_connected = true;
    }
    stage = 0;
    step = 0;
    retryCount = 0;
    m_readBacks = 0;
    // Two leftovers of an earlier run are discarded here: a byte that was never collected, and,
    // through the new run number, a reply still on its way.
    m_itemByte = -1;
    ++m_itemReadRun;
    m_sequence = sequence;
    ui->label_2->setText(QStringLiteral(" "));
    ui->label_3->setText(QStringLiteral(" "));
    timerOf(sequence)->start();
    setWindowTitle(baseTitle);
    // The animation lasts 500 ms whatever the sequence takes; the outcome appears in the window
    // title.
    showBusyGif(500);
}

void NJ_ProductDialog::set_time()
{
    tick(Sequence::CalibrationWrite);
}

void NJ_ProductDialog::setTimer3()
{
    tick(Sequence::CalibrationRead);
}

void NJ_ProductDialog::set_time4()
{
    tick(Sequence::ZeroPointWrite);
}

void NJ_ProductDialog::set_time5()
{
    tick(Sequence::ZeroPointRead);
}

// Leaves stage, step and the counters as they are; start() resets them for the next sequence.
void NJ_ProductDialog::finish(Sequence sequence, bool succeeded)
{
    timerOf(sequence)->stop();
    const bool writes
        = sequence == Sequence::CalibrationWrite || sequence == Sequence::ZeroPointWrite;
    setWindowTitle(baseTitle
        + (writes ? (succeeded ? WriteOk : WriteFailed) : (succeeded ? ReadOk : ReadFailed)));
}

void NJ_ProductDialog::tick(Sequence sequence)
{
    // A refused link check stops the sequence without a verdict in the title.
    if (paraTableWindow->linkGate(this) != 0) {
        timerOf(sequence)->stop();
        return;
    }
    if (m_pendingWrite != 0)
        return; // the write of this step is still in the queue
    // Only failed reads raise this count. A write that fails ends its sequence in
    // onWriteFinished().
    if (retryCount > MaxRetries) {
        finish(sequence, false);
        return;
    }
    if (stage >= 2)
        return;
    if (sequence == Sequence::CalibrationWrite || sequence == Sequence::ZeroPointWrite)
        writeStep(sequence);
    else
        readStep(sequence);
}

// The stage picks the item: 3 then 2 for the calibration, 0 then 1 for the zero point, whose low
// byte goes first.
int NJ_ProductDialog::itemOf(Sequence sequence) const
{
    switch (sequence) {
    case Sequence::CalibrationWrite:
    case Sequence::CalibrationRead:
        return stage == 0 ? 3 : 2;
    case Sequence::ZeroPointWrite:
    case Sequence::ZeroPointRead:
        break;
    }
    return stage == 0 ? 0 : 1;
}

int NJ_ProductDialog::valueOf(Sequence sequence) const
{
    if (sequence == Sequence::CalibrationWrite)
        return stage == 0 ? ui->spinBox_4->value() : ui->spinBox->value();
    const int v = ui->spinBox_2->value();
    // A zero point of -16 is sent as 240 (0xF0) in stage 0 and 255 (0xFF) in stage 1. The masks
    // also keep the value comparable with the unsigned byte read back.
    return stage == 0 ? (v & 0xFF) : ((v >> 8) & 0xFF);
}

void NJ_ProductDialog::queueWrite(std::uint16_t reg, int value)
{
    PendingWrite write;
    write.kind = 1;
    write.reg = reg;
    write.value = value;
    // A nonzero id holds back further ticks until onWriteFinished() clears it, which keeps the
    // writes of a sequence in order.
    m_pendingWrite = paraTableWindow->enqueueWrite(write);
}

void NJ_ProductDialog::onWriteFinished(int id, bool acknowledged)
{
    // The signal also arrives for writes this dialog is not waiting for; those must not advance
    // the step.
    if (id != m_pendingWrite)
        return;
    m_pendingWrite = 0;
    if (!acknowledged) {
        // The write queue gave up after its tries and showed the link error.
        finish(m_sequence, false);
        return;
    }
    retryCount = 0;
    // Write steps advance here, not in writeStep() or readStep(), so an unacknowledged write never
    // leads to the next one.
    ++step;
}

int NJ_ProductDialog::readItemByte()
{
    // A byte is handed out once and then forgotten, so the next stage cannot take the previous
    // stage's answer for its own.
    if (m_itemByte >= 0) {
        const int byte = m_itemByte;
        m_itemByte = -1;
        return byte;
    }
    if (m_itemReadInFlight)
        return -1;
    DriveLink &link = paraTableWindow->link();
    const unsigned run = m_itemReadRun;
    m_itemReadInFlight
        = link.startExchange(ExchangeRequest::read(ItemResult, 1, link.serialTimeouts[1]), this,
            [this, run](const ExchangeOutcome &out) {
                // Cleared before the run number is compared: a dropped reply must still free the
                // way for the next read.
                m_itemReadInFlight = false;
                if (run != m_itemReadRun)
                    return;
                if (!out.answered()) {
                    ++retryCount;
                    return;
                }
                retryCount = 0;
                // The answer is in the upper half of the register: 0x2A00 gives 42.
                m_itemByte = readReplyRegister(out.reply, 0) >> 8;
            });
    return -1;
}

// Steps 0 to 2 queue the item, its value and the write command, step 3 lets a tick pass, and step
// 4 reads back until the byte matches. The value must be in place before the command that acts on
// it.
void NJ_ProductDialog::writeStep(Sequence sequence)
{
    switch (step) {
    case 0:
        queueWrite(ItemSelect, itemOf(sequence));
        break;
    case 1:
        queueWrite(ItemValue, valueOf(sequence));
        break;
    case 2:
        queueWrite(ItemCommand, WriteItem);
        break;
    case 3:
        step = 4; // the drive has one tick to carry out the command
        break;
    default: {
        const int byte = readItemByte();
        if (byte < 0)
            break;
        if (byte != valueOf(sequence)) {
            // The step stays at 4 after a mismatch, so a later tick reads again without repeating
            // the write. The tenth mismatch ends the sequence as failed.
            if (++m_readBacks >= MaxReadBacks)
                finish(sequence, false);
            break;
        }
        m_readBacks = 0;
        // The first match starts the next item from step 0 with a fresh mismatch count; the second
        // completes the sequence.
        ++stage;
        step = 0;
        if (stage == 2)
            finish(sequence, true);
        break;
    }
    }
}

// Like writeStep() but without a value to send or compare: select the item, give the read command,
// let a tick pass, then accept the first byte that arrives.
void NJ_ProductDialog::readStep(Sequence sequence)
{
    switch (step) {
    case 0:
        queueWrite(ItemSelect, itemOf(sequence));
        break;
    case 1:
        queueWrite(ItemCommand, ReadItem);
        break;
    case 2:
        step = 3;
        break;
    default: {
        const int byte = readItemByte();
        if (byte < 0)
            break;
        if (sequence == Sequence::CalibrationRead) {
            (stage == 0 ? ui->label_2 : ui->label_3)->setText(QString::number(byte));
        } else if (stage == 0) {
            // Assigned rather than added, so the low byte also clears whatever an earlier read
            // left in the value.
            zeroPointValue = std::uint16_t(byte);
        } else {
            // Relies on the low byte from stage 0: 240 and then 255 give 255 * 256 + 240 = 65520,
            // or 0xFFF0, shown as -16.
            zeroPointValue = std::uint16_t(byte * 256 + zeroPointValue);
            ui->spinBox_3->setValue(zeroPointOf(zeroPointValue));
        }
        ++stage;
        step = 0;
        if (stage == 2)
            finish(sequence, true);
        break;
    }
    }
}

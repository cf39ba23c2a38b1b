/*
 * Lets the user choose one of eight modes and a torque direction, and sends both to the drive as
 * one word. Ok checks the link, builds the word from the checked boxes, queues it, and only then
 * changes the table cells and the monitor's mode label. What each queued write shows is kept by
 * its request id until the queue reports the result. If the last outstanding write fails, the
 * display goes back to the last confirmed state. Closing merely hides the dialog, so results can
 * still arrive afterwards.
 */
#include "drivefunctions/operationmodedialog.h"

#include "ui_operationmodedialog.h"

#include "app/dialogseam.h"
#include "hub/linkguards.h"
#include "monitor/mainwindow1.h"
#include "table/cellmarks.h"
#include "table/jobqueue.h"
#include "hub/mainwindow.h"
#include "table/parametercells.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QStandardItem>

namespace
{

constexpr int OperationModeRequest = 6;
constexpr int DirectionBit = 0x10; // bit 4: 1 CW, 0 CCW

const QString ModeAddress = QStringLiteral("100A");

} // namespace

operationModeDialog::operationModeDialog(MainWindow1 *parent)
    : QDialog(parent), owner(parent), ui(new Ui::operationModeDialog)
{
    ui->setupUi(this);
    // The monitor connects its emitSignal2 to recSignal2 when it has made
    // the dialog (MainWindow1::connectDialogLoaders).
    choiceStyles.insert(0, QStringLiteral("color: rgb(0, 51, 255);"));
    choiceStyles.insert(1, QStringLiteral("color: rgb(0, 0, 51);"));

    // The array index is the mode number sent to the drive, so the order of these eight lines must
    // match the names in initModeNames().
    m_radios[0] = ui->radioButton;
    m_radios[1] = ui->radioButton_2;
    m_radios[2] = ui->radioButton_3;
    m_radios[3] = ui->radioButton_4;
    m_radios[4] = ui->radioButton_5;
    m_radios[5] = ui->radioButton_6;
    m_radios[6] = ui->radioButton_7;
    m_radios[7] = ui->radioButton_8;

    setWindowTitle(QStringLiteral("Operation mode configuration"));
    initModeNames();
    for (int mode = 0; mode < 8; ++mode)
        m_radios[mode]->setText(modeNames.value(mode));
    ui->label->setText(QStringLiteral("Operation mode"));
    ui->label_2->setText(QStringLiteral("Torque direction"));
    ui->pushButton->setText(QStringLiteral("Ok"));
    ui->pushButton_2->setText(QStringLiteral("Close"));

    // The dialog filters its own events, which lets eventFilter() see the Escape key before the
    // normal key handling.
    installEventFilter(this);
    adjustSize();
    setStyleSheet(QStringLiteral("background-color:rgb(240, 240, 240);"));
    for (QPushButton *button : { ui->pushButton, ui->pushButton_2 })
        button->setStyleSheet(QStringLiteral("background-color:rgb(220, 220, 220);"));
    hide();
}

operationModeDialog::~operationModeDialog()
{
    // The form object is not a QObject, so no parent deletes it.
    delete ui;
}

void operationModeDialog::initModeNames()
{
    const char *const names[8] = { "Position loop", "Speed loop", "Current loop", "Retain",
        "Retain", "Retain", "Test current loop(internal)", "Electric angle to zero(internal)" };
    for (int mode = 0; mode < 8; ++mode)
        modeNames.insert(mode, QString::fromLatin1(names[mode]));
}

void operationModeDialog::resetModeTexts()
{
    for (QRadioButton *radio : m_radios)
        radio->setStyleSheet(choiceStyles.value(1));
}

// Changes the colours only; the click that leads here has already checked the radio. A mode
// outside 0-7 would leave all eight in the plain style.
void operationModeDialog::highlightRadio(int mode)
{
    for (int i = 0; i < 8; ++i)
        m_radios[i]->setStyleSheet(choiceStyles.value(i == mode ? 0 : 1));
}

// Setting a check state from code does not emit clicked(), so this cannot call the two checkbox
// slots again.
void operationModeDialog::chooseDirection(bool clockwise)
{
    QCheckBox *chosen = clockwise ? ui->checkBox_2 : ui->checkBox_3;
    QCheckBox *other = clockwise ? ui->checkBox_3 : ui->checkBox_2;
    chosen->setCheckState(Qt::Checked);
    chosen->setStyleSheet(choiceStyles.value(0));
    other->setCheckState(Qt::Unchecked);
    other->setStyleSheet(choiceStyles.value(1));
}

void operationModeDialog::recSignal2(int mode, int direction, int)
{
    resetModeTexts();
    // The cast turns a negative mode into a large number, so one comparison refuses both -1 and 8.
    if (unsigned(mode) < 8u) {
        m_radios[mode]->setChecked(true);
        m_radios[mode]->setStyleSheet(choiceStyles.value(0));
    }
    if (direction == 0 || direction == 1)
        chooseDirection(direction == 1);
}

void operationModeDialog::on_pushButton_clicked()
{
    writeOperationMode();
    // Clears the highlight whether or not a write was queued. The radio stays checked, and the
    // dialog closes in either case.
    resetModeTexts();
    close();
}

void operationModeDialog::on_pushButton_2_clicked()
{
    close();
}

void operationModeDialog::on_radioButton_clicked(bool)
{
    highlightRadio(0);
}

void operationModeDialog::on_radioButton_2_clicked(bool)
{
    highlightRadio(1);
}

void operationModeDialog::on_radioButton_3_clicked(bool)
{
    highlightRadio(2);
}

void operationModeDialog::on_radioButton_4_clicked(bool)
{
    highlightRadio(3);
}

void operationModeDialog::on_radioButton_5_clicked(bool)
{
    highlightRadio(4);
}

void operationModeDialog::on_radioButton_6_clicked(bool)
{
    highlightRadio(5);
}

void operationModeDialog::on_radioButton_7_clicked(bool)
{
    highlightRadio(6);
}

void operationModeDialog::on_radioButton_8_clicked(bool)
{
    highlightRadio(7);
}

// A click on the checked box unchecks it in Qt; checking it again keeps
// exactly one direction chosen.
void operationModeDialog::on_checkBox_2_clicked(bool)
{
    chooseDirection(true);
}

void operationModeDialog::on_checkBox_3_clicked(bool)
{
    chooseDirection(false);
}

// Nothing in the table or the label changes before the request has an id, so the early returns
// have nothing to undo.
void operationModeDialog::writeOperationMode()
{
    MainWindow *hub = owner ? owner->paraTableWindow : nullptr;
    if (!hub || linkguards::checkLink(*hub) != 0)
        return;
    QStandardItem *cell = hub->valueItem(ModeAddress);
    // Column 3 holds the direction text. Unlike the value cell it may be missing, and the write
    // still goes ahead.
    QStandardItem *directionCell = hub->valueItem(ModeAddress, 3);
    if (!cell) {
        dialogs::warning(nullptr, QStringLiteral("error"),
            QStringLiteral("Parameter %1 (operation mode) is not in the parameter table; "
                           "nothing was sent to the drive.")
                .arg(ModeAddress));
        return;
    }

    int mode = 0;
    for (int i = 0; i < 8; ++i) {
        if (m_radios[i]->isChecked()) {
            mode = i;
            break;
        }
    }
    // The whole word is written: bits 3 and 5-15 become 0.
    const int value = mode + (ui->checkBox_2->isChecked() ? DirectionBit : 0);
    // The request carries the word as decimal text, while the cell shows hex. Speed loop (1) with
    // CW is 1 + 16 = 17: "17" is sent and, outside description mode, the cell shows "0011".
    const int id = hub->enqueueRequest(OperationModeRequest, 0, QString::number(value));
    if (id == 0)
        return;

    // Connected once and remembered, so that further writes do not add more connections to the
    // same signal.
    if (!m_requestsConnected) {
        // The hub's queues exist only once its construction is over.
        connect(hub->requestQueue, &JobQueue::finished, this,
            [this](int finishedId, int, bool acknowledged) {
                requestFinished(finishedId, acknowledged);
            });
        m_requestsConnected = true;
    }
    // Must run before display(next) below. With an earlier write still on its way the cell shows a
    // word the drive has not confirmed, so the older confirmed state is kept instead.
    if (m_outstanding.isEmpty())
        m_confirmed = shownNow();

    Shown next;
    next.labelText = modeNames.value(mode);
    next.registerValue = quint32(value);
    next.directionText = directionCell ? directionCell->text() : QString();
    // Descriptions are used only when the record index lies inside the list; otherwise the cell
    // gets four hex digits and the direction cell keeps its text.
    if (hub->descriptionMode && hub->opModeRecordIndex >= 0
        && hub->opModeRecordIndex < hub->valueDescriptions.size()) {
        const ValueDescription &record = hub->valueDescriptions.at(hub->opModeRecordIndex);
        next.cellText = record.entries.value(QString::number(mode));
        next.directionText = record.hashEntries.value(
            value & DirectionBit ? QStringLiteral("1") : QStringLiteral("0"));
    } else {
        next.cellText = QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0')).toUpper();
    }
    // The word stays beside the text, so a description never stands for it.
    display(next);
    // Filed under the request id, so that requestFinished() knows which texts belong to the write
    // that ended.
    m_outstanding.insert(id, next);
    emit emitSignal2(2);
}

// Reads the state from the table and the label, not from the radios, which may already show a
// choice that was never sent. Without a hub the result is empty.
operationModeDialog::Shown operationModeDialog::shownNow() const
{
    Shown s;
    MainWindow *hub = owner ? owner->paraTableWindow : nullptr;
    if (!hub)
        return s;
    if (const QStandardItem *cell = hub->valueItem(ModeAddress))
        s.cellText = cell->text();
    if (const QStandardItem *cell = hub->valueItem(ModeAddress, 3))
        s.directionText = cell->text();
    s.registerValue
        = paramcells::rowRegisterValue(hub->modelOf(ModeAddress), hub->rowOf(ModeAddress));
    s.labelText = owner->modeLabel ? owner->modeLabel->text() : QString();
    return s;
}

// Counterpart of shownNow(): used both to show a new write and to put the confirmed state back, so
// the two must cover the same cells and label.
void operationModeDialog::display(const Shown &shown)
{
    MainWindow *hub = owner ? owner->paraTableWindow : nullptr;
    if (!hub)
        return;
    if (QStandardItem *cell = hub->valueItem(ModeAddress))
        paramcells::setRegisterValue(cell, shown.cellText, shown.registerValue);
    if (QStandardItem *cell = hub->valueItem(ModeAddress, 3))
        cell->setText(shown.directionText);
    owner->setModeText(shown.labelText);
}

void operationModeDialog::requestFinished(int id, bool acknowledged)
{
    // The queue's signal is not limited to this dialog's writes; an id that is not listed here is
    // ignored.
    const auto it = m_outstanding.find(id);
    if (it == m_outstanding.end())
        return;
    // A copy, because erasing the entry on the next line would leave a reference dangling.
    const Shown written = it.value();
    m_outstanding.erase(it);
    if (acknowledged)
        m_confirmed = written;
    // Only the end of the last outstanding write may change the display. If write A is
    // acknowledged and a later write B fails, m_confirmed is A and the display returns to A. If A
    // fails while B is still outstanding, B stays on show.
    if (!m_outstanding.isEmpty() || acknowledged)
        return;
    // The drive never got the last word: the table and the label show again
    // what it holds, unless something else has changed the cell since.
    MainWindow *hub = owner ? owner->paraTableWindow : nullptr;
    const QStandardItem *cell = hub ? hub->valueItem(ModeAddress) : nullptr;
    // The text comparison tells whether the cell still shows the failed write; a different text
    // came from elsewhere and is not overwritten.
    if (cell && cell->text() == written.cellText)
        display(m_confirmed);
    else if (cellmarks::isValueUnknown(cell) && owner)
        // An earlier word whose answer was lost may have landed: the cell
        // waits for its read-back, the label shows the last confirmed mode.
        owner->setModeText(m_confirmed.labelText);
}

bool operationModeDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != this)
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
        close();
    // False lets the event go on to the dialog's own handling, even after Escape.
    return false;
}

void operationModeDialog::closeEvent(QCloseEvent *event)
{
    // Refusing the close and hiding instead keeps the radios, the outstanding writes and the queue
    // connection for the next opening.
    event->ignore();
    hide();
}

// Set-points and drive commands of the monitor window. Nothing here talks to
// the drive: each action checks the link and queues a request for the hub's
// request job, which serves the requests in the order they were made.
#include "monitor/mainwindow1.h"

#include "ui_mainwindow1.h"

#include "app/dialogseam.h"
#include "factory/factoryplaceholders.h"
#include "hub/linkguards.h"
#include "monitor/setpointrules.h"
#include "hub/mainwindow.h"
#include "table/valueconversions.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTimer>

namespace
{

// Request codes the monitor queues.
constexpr int SaveToEeprom = 2;
constexpr int FaultReset = 3;
constexpr int SoftwareDisable = 4;
constexpr int SoftwareEnable = 5;
constexpr int CurrentSetPoint = 7;
constexpr int SpeedSetPoint = 8;
constexpr int PositionSetPoint = 9;

constexpr int MonitorRequester = 2;

// Changes the pattern in place when the field owns its validator, which spares a new object on
// each keystroke. A validator with another parent may serve other widgets, so it is left alone and
// replaced by one the field owns. The const_cast is needed because QLineEdit hands its validator
// out as const.
void setPattern(QLineEdit *edit, const QString &pattern)
{
    if (!edit)
        return;
    // One validator per field, its pattern changed as the text changes.
    auto *validator
        = qobject_cast<QRegularExpressionValidator *>(const_cast<QValidator *>(edit->validator()));
    const QRegularExpression re(pattern);
    if (validator && validator->parent() == edit)
        validator->setRegularExpression(re);
    else
        edit->setValidator(new QRegularExpressionValidator(re, edit));
}

} // namespace

// Can be called again without doubling anything: Qt::UniqueConnection refuses a second identical
// connection, and Qt keeps an event filter installed only once per object. Arrays count rows from
// 0, the setpoints functions count fields from 1, hence i + 1.
void MainWindow1::connectSetPointFields()
{
    for (int i = 0; i < 3; ++i) {
        if (setValueBoxes[i])
            setValueBoxes[i]->installEventFilter(this);
        if (QLineEdit *edit = setValueEdits[i]) {
            if (!edit->validator())
                setPattern(edit, setpoints::initialLineEditPattern(i + 1));
            void (MainWindow1::*enter[3])() = { &MainWindow1::lineEdit1ReturnPressed,
                &MainWindow1::lineEdit2ReturnPressed, &MainWindow1::lineEdit3ReturnPressed };
            void (MainWindow1::*change[3])(const QString &) = { &MainWindow1::lineEditValueChange1,
                &MainWindow1::lineEditValueChange2, &MainWindow1::lineEditValueChange3 };
            connect(edit, &QLineEdit::returnPressed, this, enter[i], Qt::UniqueConnection);
            connect(edit, &QLineEdit::textChanged, this, change[i], Qt::UniqueConnection);
        }
    }
    // clicked() comes from the user's click and not from setChecked(), so code that sets the box
    // has to bring the two position fields in line itself.
    if (checkBox3)
        connect(checkBox3, &QCheckBox::clicked, this, &MainWindow1::m_checkBox3Handle,
            Qt::UniqueConnection);
    if (paraTableWindow && paraTableWindow->requestQueue)
        connect(paraTableWindow->requestQueue, &JobQueue::finished, this,
            &MainWindow1::setPointRequestFinished, Qt::UniqueConnection);
}

// Common end of both input paths, the spin boxes through eventFilter() and the line edits through
// lineEditEnter(). The id of the queued request is kept with its row, so that
// setPointRequestFinished() can later show the right label.
void MainWindow1::writeSetValue(QString text, int index)
{
    MainWindow *hub = paraTableWindow;
    if (!hub || index < 1 || index > 3)
        return;
    if (linkguards::checkLink(*hub) != 0)
        return;
    hub->requestTimer->setInterval(hub->serialTimeouts[0]);
    int id = 0;
    if (index == 1) {
        bool ok = false;
        // The current is sent as its Int16 hex form read back as a base 16 number, not as the
        // typed text. If the conversion fails, id stays 0 and no request is recorded.
        const QString hex = valueconv::decimalToHex(QStringLiteral("Int16"), text, &ok);
        if (ok)
            id = hub->enqueueRequest(CurrentSetPoint, 0, QString::number(hex.toInt(nullptr, 16)));
        else
            dialogs::warning(
                this, QStringLiteral("警告"), setpoints::lineEditRangeWarning(1, text));
    } else {
        // Speed and position go out as typed text, so the callers have to normalise it beforehand.
        id = hub->enqueueRequest(index == 2 ? SpeedSetPoint : PositionSetPoint, 0, text);
    }
    if (id > 0)
        m_setPointRequests.insert(id, index - 1);
}

void MainWindow1::setPointRequestFinished(int id, int, bool acknowledged)
{
    // Row 0 is a valid row, so -1 marks an id that was not queued by writeSetValue(); such
    // requests are ignored.
    const int row = m_setPointRequests.value(id, -1);
    if (row < 0)
        return;
    // Removed before the result is looked at, so a failed request leaves no entry behind.
    m_setPointRequests.remove(id);
    // "Success" only for a value the drive took.
    if (!acknowledged)
        return;
    if (QLabel *label = successLabels[row])
        label->show();
    // The three rows share this timer. A running one is not restarted, so a second success does
    // not lengthen the current interval.
    if (!successTimer->isActive())
        successTimer->start();
}

// Sends a spin box's value on Return or on the keypad's Enter. Returning true keeps the key from
// the box, false lets the box handle it as well.
bool MainWindow1::eventFilter(QObject *watched, QEvent *event)
{
    int box = 0;
    for (int i = 0; i < 3; ++i)
        if (setValueBoxes[i] && watched == setValueBoxes[i])
            box = i + 1;
    if (box == 0)
        return QMainWindow::eventFilter(watched, event);
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;

    QSpinBox *spin = setValueBoxes[box - 1];
    // Swallowed, so the spin box does not process Enter on an empty text and nothing is sent.
    if (spin->text().isEmpty())
        return true;
    if (!paraTableWindow || linkguards::checkLink(*paraTableWindow) != 0)
        return false;
    const std::optional<QString> text = setpoints::spinBoxSendText(box, spin->text());
    if (text)
        writeSetValue(*text, box);
    // Reached even when the text gave nothing to send: a lone "-" in box 2 is still swallowed, in
    // boxes 1 and 3 the key goes on to the box.
    return setpoints::spinBoxSwallowsEnter(box);
}

namespace
{

// Enter in a set-point line edit: the range warning, or the value queued.
void lineEditEnter(MainWindow1 &monitor, int field)
{
    QLineEdit *edit = monitor.setValueEdits[field - 1];
    if (!edit || edit->text().isEmpty())
        return;
    const QString text = edit->text();
    const QString warning = setpoints::lineEditRangeWarning(field, text);
    if (!warning.isEmpty()) {
        dialogs::warning(&monitor, QStringLiteral("警告"), warning, QMessageBox::Ok);
        return;
    }
    // The range check has passed, so toInt() cannot fail here, and printing the number again drops
    // leading zeros: "007" is sent as "7".
    monitor.writeSetValue(QString::number(text.toInt(nullptr, 10)), field);
}

} // namespace

// returnPressed() carries no field number, so each field has its own slot to supply it.
void MainWindow1::lineEdit1ReturnPressed()
{
    lineEditEnter(*this, 1);
}

void MainWindow1::lineEdit2ReturnPressed()
{
    lineEditEnter(*this, 2);
}

void MainWindow1::lineEdit3ReturnPressed()
{
    lineEditEnter(*this, 3);
}

// Runs after the text has been accepted, so the new pattern governs the next edit.
void MainWindow1::lineEditValueChange1(const QString &text)
{
    setPattern(setValueEdits[0], setpoints::lineEditPattern(1, text));
}

void MainWindow1::lineEditValueChange2(const QString &text)
{
    setPattern(setValueEdits[1], setpoints::lineEditPattern(2, text));
}

void MainWindow1::lineEditValueChange3(const QString &text)
{
    setPattern(setValueEdits[2], setpoints::lineEditPattern(3, text));
}

// Row 3 has two input widgets, of which one is shown at a time. Only visibility changes; neither
// text is copied to the other.
void MainWindow1::m_checkBox3Handle()
{
    if (!checkBox3)
        return;
    const bool spin = checkBox3->isChecked();
    if (setValueEdits[2])
        setValueEdits[2]->setVisible(!spin);
    if (setValueBoxes[2])
        setValueBoxes[2]->setVisible(spin);
}

void MainWindow1::on_pushButton_clicked()
{
    MainWindow *hub = paraTableWindow;
    // Checked before the question, so the user is not asked about a save that could not be queued.
    if (!hub || linkguards::checkLink(*hub) != 0)
        return;
    // Only "是" saves; closing the box saves nothing.
    const int answer = dialogs::choice(this, BoxKind::Question, QStringLiteral("提示"),
        QStringLiteral("是否保存EEPROM数据"), { QStringLiteral("是"), QStringLiteral("否") });
    // The answer is the index in the button list, so 0 is "是" and the order of that list matters.
    if (answer != 0)
        return;
    hub->enqueueRequest(SaveToEeprom, MonitorRequester);
}

void MainWindow1::on_pushButton_3_clicked()
{
    MainWindow *hub = paraTableWindow;
    if (!hub || linkguards::checkLink(*hub) != 0)
        return;
    hub->requestTimer->setInterval(hub->serialTimeouts[0]);
    hub->enqueueRequest(SoftwareEnable);
}

void MainWindow1::on_pushButton_4_clicked()
{
    MainWindow *hub = paraTableWindow;
    if (!hub)
        return;
    // The motor is switched off even when the link check refuses: the check
    // only counts failed polls, and the disable may still reach the drive.
    // Its notice is shown first; a give-up of the disable says so again.
    const bool linkOk = linkguards::checkLink(*hub) == 0;
    hub->requestTimer->setInterval(hub->serialTimeouts[0]);
    hub->enqueueRequest(SoftwareDisable);
    // The disable is queued first, whatever the link check said. Polling stops only when the check
    // passed; otherwise the monitor timer keeps running.
    if (linkOk && monitorTimer->isActive())
        monitorTimer->stop();
}

void MainWindow1::on_pushButton_35_clicked()
{
    MainWindow *hub = paraTableWindow;
    if (!hub || linkguards::checkLink(*hub) != 0)
        return;
    hub->requestTimer->setInterval(hub->serialTimeouts[0]);
    hub->enqueueRequest(FaultReset);
}

void MainWindow1::m_TestAction_clicked()
{
    if (paraTableWindow && paraTableWindow->test1Dialog)
        paraTableWindow->test1Dialog->show();
}

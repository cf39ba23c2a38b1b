/*
 * Turns a press on a dialog's config button into an ordered list of register writes and hands it
 * to the dialog's WriteSequence. A press first passes confirmAllowed, which also empties the list,
 * then takes any words it must preserve from the hub's parameter table. The writes for mode and
 * command source are queued next, and finishAndStart adds the enable writes and starts the
 * sequence. Each path looks up its carried words before its first addWrite, so an unknown value
 * ends the press with nothing queued.
 */
#include "drivefunctions/commandsourcedialogs.h"

#include "app/dialogseam.h"
#include "drivefunctions/commandsourcewords.h"
#include "hub/mainwindow.h"
#include "table/parametercells.h"
#include "hub/writesequence.h"
#include "ui_ain0_1configdialog.h"
#include "ui_directi_pulsedialog.h"
#include "ui_pwminputdialog.h"
#include "ui_setusb_rs422_485dialog.h"

using namespace commandsource;

namespace {

const QString EepromTip = QStringLiteral(
    "When the writing is completed, you need to click \"EEPROM\" ,make the power on again still "
    "work.");

} // namespace

CommandSourceDialogBase::CommandSourceDialogBase(MainWindow *owner)
    : QDialog(owner), mainWindow(owner)
{
    // One sequence serves the dialog for its whole life, so connecting once here covers each later
    // press.
    writes = new WriteSequence(mainWindow, this);
    connect(writes, &WriteSequence::finished, this, [](bool allAcknowledged, int) {
        // A failed write has shown the link error once; the reminder would
        // claim settings the drive may not hold.
        if (allAcknowledged)
            dialogs::information(nullptr, QStringLiteral("Tips"), EepromTip);
    });
}

// Reads the hub's table, not the drive, so the result is only as fresh as the last table read. A
// wider value is cut to its low word: 0x0001ABCD gives 0xABCD.
std::optional<std::uint16_t> CommandSourceDialogBase::carriedWord(const QString &address)
{
    QStandardItemModel *model = mainWindow->modelOf(address);
    const int row = mainWindow->rowOf(address);
    std::optional<quint32> value;
    if (model && row >= 0)
        value = paramcells::rowRegisterValue(model, row);
    if (!value) {
        dialogs::warning(nullptr, QStringLiteral("Tips"),
                         QStringLiteral("The value of parameter %1 is not known (read the "
                                        "parameter table first). Nothing was sent to the drive.")
                             .arg(address));
        // Kept apart from a register that really holds 0, which is a valid word to carry.
        return std::nullopt;
    }
    return std::uint16_t(*value & 0xFFFF);
}

// The ignore button is labelled here but never passed to finishAndStart: with it checked the other
// three are off, and 1000 gets no write.
void CommandSourceDialogBase::setCommonTexts(QRadioButton *off, QRadioButton *on,
                                             QRadioButton *externalIo, QRadioButton *ignore)
{
    off->setText(QStringLiteral("Default off enable"));
    on->setText(QStringLiteral("Default on enable"));
    externalIo->setText(QStringLiteral("External digital IO control"));
    ignore->setText(QStringLiteral("Ignore this item"));
}

// The running test comes first, so a second press during a sequence returns before it reaches the
// link gate or the list still being sent.
bool CommandSourceDialogBase::confirmAllowed()
{
    if (writes->isRunning())
        return false;
    if (mainWindow->linkGate(this) != 0)
        return false;
    // Reset only after both tests pass; this press then starts from an empty list and cannot
    // follow entries of an earlier one.
    modeWord = 0;
    writes->clear();
    return true;
}

// Index 0 queues 100A, 108C, 108D; index 1 queues 100A, 1062, 108D; any other index queues 100A
// with mode 0, then 108D. The caller must have passed confirmAllowed first, because nothing is
// cleared here.
bool CommandSourceDialogBase::addLoopWrites(int loopIndex, int source)
{
    const auto current = carriedWord(QStringLiteral("100A"));
    if (!current)
        return false;
    // 108C is needed for the speed loop alone, so an unknown 108C does not block the torque loop.
    // The condition tests whether a word was found, not its value, so a 108C of 0 is accepted.
    std::optional<std::uint16_t> speed;
    if (loopIndex == 0 && !(speed = carriedWord(QStringLiteral("108C"))))
        return false;
    // With 100A at 0x0010, index 0 gives 0011 and index 1 gives 0012: the direction bit survives.
    modeWord = loopModeWord(*current, loopIndex);
    writes->addWrite(QStringLiteral("100A"), hex4(modeWord));
    // With 108C at 0x0030 and the PWM source 5, the text sent is 0035. 1062 below holds nothing
    // but the source, so it needs no carried word and goes out in decimal.
    if (loopIndex == 0)
        writes->addWrite(QStringLiteral("108C"), hex4(speedSourceWord(*speed, source)));
    else if (loopIndex == 1)
        writes->addWrite(QStringLiteral("1062"), QString::number(source));
    writes->addWrite(QStringLiteral("108D"), QStringLiteral("000F"));
    return true;
}

// Comes last in each confirm, so 1000 is written after the mode and source. The "on" choice queues
// two writes to 1000, and both must stay in the list in that order.
void CommandSourceDialogBase::finishAndStart(QRadioButton *off, QRadioButton *on,
                                             QRadioButton *externalIo)
{
    for (const QString &value :
         enableWrites(off->isChecked(), on->isChecked(), externalIo->isChecked()))
        writes->addWrite(QStringLiteral("1000"), value);
    // The outcome arrives later through the finished signal connected in the constructor.
    writes->start();
}

// ---- Pulse input ------------------------------------------------------------

Directi_pulseDialog::Directi_pulseDialog(MainWindow *owner) : CommandSourceDialogBase(owner)
{
    ui = new Ui::Directi_pulseDialog;
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("Pulse input configuration"));
    ui->pushButton->setText(QStringLiteral("config"));
    ui->groupBox->setTitle(QStringLiteral("Enable config"));
    setCommonTexts(ui->radioButton, ui->radioButton_2, ui->radioButton_3, ui->radioButton_4);
    // The casts give the braced list one element type; without them the differing widget classes
    // would not deduce.
    for (QWidget *w : {static_cast<QWidget *>(ui->textEdit), static_cast<QWidget *>(ui->label_2),
                       static_cast<QWidget *>(ui->comboBox_3), static_cast<QWidget *>(ui->label),
                       static_cast<QWidget *>(ui->spinBox), static_cast<QWidget *>(ui->label_4),
                       static_cast<QWidget *>(ui->spinBox_2), static_cast<QWidget *>(ui->comboBox)})
        w->hide();
    // The size is adjusted after the unused widgets are hidden, since hidden ones no longer count
    // towards it.
    hide();
    adjustSize();
}

Directi_pulseDialog::~Directi_pulseDialog()
{
    // The ui struct is not a QObject, so the parent does not free it; the widgets it points to
    // belong to the dialog.
    delete ui;
}

// Connected by its name through setupUi, as are the other dialogs' slots, so renaming the slot or
// the button breaks the link without a compile error.
void Directi_pulseDialog::on_pushButton_clicked()
{
    if (!confirmAllowed())
        return;
    const auto current = carriedWord(QStringLiteral("100A"));
    if (!current)
        return;
    // Clears bits 0-3 only: 0x0012 becomes 0010.
    modeWord = positionLoopWord(*current);
    writes->addWrite(QStringLiteral("100A"), hex4(modeWord));
    // The value runs against the item index: the first item writes 1, any other 0.
    writes->addWrite(QStringLiteral("10D0"), ui->comboBox_5->currentIndex() == 0
                                                 ? QStringLiteral("1")
                                                 : QStringLiteral("0"));
    writes->addWrite(QStringLiteral("10D1"), QString::number(ui->spinBox_3->value()));
    writes->addWrite(QStringLiteral("10D4"), QString::number(ui->spinBox_4->value()));
    writes->addWrite(QStringLiteral("108D"), QStringLiteral("000F"));
    writes->addWrite(QStringLiteral("1065"), QStringLiteral("000F"));
    writes->addWrite(QStringLiteral("10FB"), QStringLiteral("1"));
    finishAndStart(ui->radioButton, ui->radioButton_2, ui->radioButton_3);
}

// ---- Analog input -----------------------------------------------------------

ain0_1configDialog::ain0_1configDialog(MainWindow *owner) : CommandSourceDialogBase(owner)
{
    ui = new Ui::ain0_1configDialog;
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("Analog input configuration"));
    ui->pushButton->setText(QStringLiteral("config"));
    ui->groupBox->setTitle(QStringLiteral("Enable config"));
    setCommonTexts(ui->radioButton, ui->radioButton_2, ui->radioButton_3, ui->radioButton_4);
    ui->label_2->setText(QStringLiteral("Select channel:"));
    for (QWidget *w : {static_cast<QWidget *>(ui->textEdit), static_cast<QWidget *>(ui->label),
                       static_cast<QWidget *>(ui->comboBox_2), static_cast<QWidget *>(ui->comboBox)})
        w->hide();
    hide();
    adjustSize();
}

ain0_1configDialog::~ain0_1configDialog()
{
    delete ui;
}

// The order of the two calls in the condition matters: confirmAllowed empties the list that
// addLoopWrites fills, and a false from either keeps the sequence from starting.
void ain0_1configDialog::on_pushButton_clicked()
{
    // Any item but the first selects analog channel 1.
    const int source = ui->comboBox_3->currentIndex() == 0 ? SourceAnalog0 : SourceAnalog1;
    if (confirmAllowed() && addLoopWrites(ui->comboBox_4->currentIndex(), source))
        finishAndStart(ui->radioButton, ui->radioButton_2, ui->radioButton_3);
}

// ---- PWM input --------------------------------------------------------------

PwmInputDialog::PwmInputDialog(MainWindow *owner) : CommandSourceDialogBase(owner)
{
    ui = new Ui::PwmInputDialog;
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("Pwm input configuration"));
    ui->pushButton->setText(QStringLiteral("config"));
    ui->groupBox->setTitle(QStringLiteral("Enable config"));
    setCommonTexts(ui->radioButton, ui->radioButton_2, ui->radioButton_3, ui->radioButton_4);
    ui->textEdit->hide();
    ui->comboBox->hide();
    hide();
    adjustSize();
}

PwmInputDialog::~PwmInputDialog()
{
    delete ui;
}

// Same path as the analog dialog, with the source fixed to PWM, so only the loop is chosen here.
void PwmInputDialog::on_pushButton_clicked()
{
    if (confirmAllowed() && addLoopWrites(ui->comboBox_4->currentIndex(), SourcePwm))
        finishAndStart(ui->radioButton, ui->radioButton_2, ui->radioButton_3);
}

// ---- USB / RS422 / RS485 ----------------------------------------------------

SetUSB_RS422_485Dialog::SetUSB_RS422_485Dialog(MainWindow *owner) : CommandSourceDialogBase(owner)
{
    ui = new Ui::SetUSB_RS422_485Dialog;
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("USB/RS422/485 configuration"));
    ui->pushButton->setText(QStringLiteral("config"));
    ui->groupBox->setTitle(QStringLiteral("Enable config"));
    setCommonTexts(ui->radioButton, ui->radioButton_2, ui->radioButton_3, ui->radioButton_4);
    for (QWidget *w : {static_cast<QWidget *>(ui->textEdit), static_cast<QWidget *>(ui->label),
                       static_cast<QWidget *>(ui->comboBox), static_cast<QWidget *>(ui->label_3),
                       static_cast<QWidget *>(ui->comboBox_2)})
        w->hide();
    hide();
    adjustSize();
}

SetUSB_RS422_485Dialog::~SetUSB_RS422_485Dialog()
{
    delete ui;
}

// No carried word is used, so this confirm works before the table has been read.
void SetUSB_RS422_485Dialog::on_pushButton_clicked()
{
    if (!confirmAllowed())
        return;
    // Mode item 1 with direction item 1 gives 0x0011; mode item 3 gives 0x0006 whatever the
    // direction.
    modeWord = usbModeWord(ui->comboBox_4->currentIndex(), ui->comboBox_3->currentIndex());
    writes->addWrite(QStringLiteral("100A"), hex4(modeWord));
    writes->addWrite(QStringLiteral("10D0"), QStringLiteral("2"));
    // Source code 2 goes to both the torque loop (1062) and the speed loop (108C), whichever mode
    // was chosen.
    writes->addWrite(QStringLiteral("1062"), QStringLiteral("2"));
    writes->addWrite(QStringLiteral("108C"), QStringLiteral("0002"));
    writes->addWrite(QStringLiteral("108D"), QStringLiteral("000F"));
    finishAndStart(ui->radioButton, ui->radioButton_2, ui->radioButton_3);
}

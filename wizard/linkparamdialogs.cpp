/*
 * Shows and writes the drive's communication settings: serial line, CAN and communication
 * time-out. The load methods put register values into the forms, and OK turns the forms back into
 * texts for a WriteSequence. A combo's index is the register's code itself; a code without an item
 * leaves the combo empty, and OK then leaves that register out and names it in a warning. The
 * dialogs reach the hub through their parent, so under a parent that is not a MainWindow their OK
 * buttons write nothing.
 */
#include "wizard/linkparamdialogs.h"

#include "app/dialogseam.h"
#include "hub/mainwindow.h"
#include "table/parametercells.h"
#include "hub/writesequence.h"
#include "ui_comouttestdialog.h"
#include "ui_rs485baseparadialog.h"
#include "ui_wizard_can2dialog.h"
#include "ui_wizard_can_dialog.h"

#include <utility>

namespace linkdialogs
{

// Takes over the sequence: a started one is deleted through its finished signal, one that fails to
// start is deleted right here, so the caller must not use the pointer after a false result. The
// connection is made before start() so that a finished signal sent during start() is not missed;
// deleteLater() waits for the event loop, so the object outlives that call.
bool startSequence(WriteSequence *sequence)
{
    QObject::connect(sequence, &WriteSequence::finished, sequence, &QObject::deleteLater);
    if (!sequence->start()) {
        delete sequence;
        return false;
    }
    return true;
}

void reportUnwritten(QWidget *parent, const QStringList &addresses)
{
    // With nothing left out no box appears, so a caller may pass its list without testing it.
    if (addresses.isEmpty())
        return;
    dialogs::warning(parent, QStringLiteral("Tips"),
        QStringLiteral("The value the table holds for %1 is not one this dialog offers; %2 "
                       "not written.")
            .arg(addresses.join(QStringLiteral(", ")),
                addresses.size() == 1 ? QStringLiteral("it was") : QStringLiteral("they were")));
}

} // namespace linkdialogs

namespace
{

MainWindow *hubOf(QWidget *parent)
{
    return qobject_cast<MainWindow *>(parent);
}

// Index of a code in a combo, -1 when it has no item (Qt leaves the combo
// without a current item for such an index).
void setCode(QComboBox *combo, int code)
{
    combo->setCurrentIndex(code >= 0 && code < combo->count() ? code : -1);
}

} // namespace

// ---- RS422/485 link parameters ----------------------------------------------------

RS485BaseParaDialog::RS485BaseParaDialog(QWidget *parent)
    : QDialog(parent), mainWindow(hubOf(parent)), ui(new Ui_RS485BaseParaDialog)
{
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("Basic parameters of serial port"));
    ui->groupBox->setTitle(QStringLiteral("Select baud rate"));
    ui->groupBox_6->setTitle(QStringLiteral("Modbus Mode"));
    ui->groupBox_2->setTitle(QStringLiteral("Data bits"));
    ui->groupBox_3->setTitle(QStringLiteral("Parity bit"));
    ui->groupBox_4->setTitle(QStringLiteral("Stop bits"));
    ui->groupBox_5->setTitle(QStringLiteral("flow control"));
    ui->pushButton->setText(QStringLiteral("Ok"));
    ui->pushButton->adjustSize();
    adjustSize();
}

RS485BaseParaDialog::~RS485BaseParaDialog()
{
    delete ui;
}

void RS485BaseParaDialog::loadRs485Settings(
    qint16 packed, int customBaud, quint16 baudIndex, quint16 modbusMode, quint16 nodeId)
{
    setCode(ui->comboBox, baudIndex);
    // Index 9 is the custom rate, the one case in which the rate can be typed. It is set here as
    // well as in the combo's slot, because that slot does not run when loading leaves the index
    // unchanged.
    ui->spinBox->setEnabled(ui->comboBox->currentIndex() == 9);
    ui->spinBox->setValue(customBaud);
    const quint16 word = quint16(packed);
    // The word holds one setting per hex digit, from the lowest up: data bits, parity, stop bits,
    // flow control. 0x0120 asks for item 0 of the data bits, 2 of the parity, 1 of the stop bits
    // and 0 of the flow control.
    setCode(ui->comboBox_2, word & 0xF);
    setCode(ui->comboBox_3, (word >> 4) & 0xF);
    setCode(ui->comboBox_4, (word >> 8) & 0xF);
    setCode(ui->comboBox_5, (word >> 12) & 0xF);
    setCode(ui->comboBox_6, modbusMode);
    ui->spinBox_2->setValue(nodeId);
}

int RS485BaseParaDialog::packedFormat() const
{
    const int data = ui->comboBox_2->currentIndex();
    const int parity = ui->comboBox_3->currentIndex();
    const int stop = ui->comboBox_4->currentIndex();
    const int flow = ui->comboBox_5->currentIndex();
    // One empty combo leaves a digit unknown and so spoils the whole word. The -1 cannot be
    // mistaken for a packed word, which lies between 0 and 0xFFFF.
    if (data < 0 || parity < 0 || stop < 0 || flow < 0)
        return -1;
    // The reverse of loadRs485Settings(): data 1, parity 2, stop 0 and flow 0 give 0x0021.
    return ((flow & 0xF) << 12) | ((stop & 0xF) << 8) | ((parity & 0xF) << 4) | (data & 0xF);
}

void RS485BaseParaDialog::on_comboBox_currentIndexChanged(int index)
{
    ui->spinBox->setEnabled(index == 9);
}

void RS485BaseParaDialog::on_pushButton_clicked()
{
    if (!mainWindow || mainWindow->linkGate(this) != 0)
        return;
    const int answer = dialogs::choice(this, BoxKind::Information, QStringLiteral("Tips"),
        QStringLiteral("Do you want to write the current configuration to the internal temporary "
                       "cache of the drive?\nHowever, it will not take effect immediately. It "
                       "will take effect only after the \"power off save\" operation is "
                       "performed!"),
        { QStringLiteral("Ok"), QStringLiteral("No") });
    // Only index 0, the Ok button, goes on; any other answer leaves the drive as it is and the
    // dialog open.
    if (answer != 0)
        return;

    auto *sequence = new WriteSequence(mainWindow, this);
    QStringList unwritten;
    // The packed word goes out as hex text, the other registers below as decimal text.
    const int packed = packedFormat();
    if (packed >= 0)
        sequence->addWrite(
            QStringLiteral("1151"), mainWindow->formatHexPadded(QString::number(packed, 16), 4));
    else
        unwritten << QStringLiteral("1151");
    if (ui->comboBox->currentIndex() >= 0)
        sequence->addWrite(QStringLiteral("114F"), QString::number(ui->comboBox->currentIndex()));
    else
        unwritten << QStringLiteral("114F");
    if (ui->comboBox_6->currentIndex() >= 0)
        sequence->addWrite(QStringLiteral("1150"), QString::number(ui->comboBox_6->currentIndex()));
    else
        unwritten << QStringLiteral("1150");
    // The custom rate is written whatever the baud index.
    sequence->addWrite(QStringLiteral("1152"), QString::number(ui->spinBox->value()));
    sequence->addWrite(QStringLiteral("114E"), QString::number(ui->spinBox_2->value()));
    // Registers left out do not hold up the others: the warning comes first, then the rest is
    // sent. The dialog stays open only when the sequence cannot start.
    linkdialogs::reportUnwritten(this, unwritten);
    if (linkdialogs::startSequence(sequence))
        hide();
}

// ---- CAN link parameters ------------------------------------------------------------

Wizard_CAN_Dialog::Wizard_CAN_Dialog(QWidget *parent)
    : QDialog(parent), mainWindow(hubOf(parent)), ui(new Ui_Wizard_CAN_Dialog)
{
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("CAN configuration"));
    ui->label->setText(QStringLiteral("Node"));
    ui->label_2->setText(QStringLiteral("Baud rate"));
    ui->pushButton->setText(QStringLiteral("Ok"));
    ui->pushButton_2->setText(QStringLiteral("Cancel"));
    // The captions and the baud items shown whole.
    for (QLabel *caption : { ui->label_3, ui->label_5, ui->label_6 })
        caption->setGeometry(20, caption->y(), 158, caption->height());
    ui->comboBox->resize(
        qMax(ui->comboBox->width(), ui->comboBox->sizeHint().width()), ui->comboBox->height());
    // In mode 0 OK hands over the node, the baud rate and the three times, in mode 1 only the node
    // and the baud rate.
    mode = 0;
    setFixedSize(390, 213);
}

Wizard_CAN_Dialog::~Wizard_CAN_Dialog()
{
    delete ui;
}

void Wizard_CAN_Dialog::loadCanSettings(int item, int sub, int value)
{
    QWidget *reportWidgets[] = { ui->label_3, ui->spinBox_2, ui->label_4, ui->label_5,
        ui->spinBox_3, ui->label_7, ui->label_6, ui->spinBox_4, ui->label_8 };
    // item selects the action: 0 loads the node, 1 the baud code, 2 the time numbered by sub,
    // while 10 hides and 11 shows all widgets of the times. Item 2 with sub 1 passes the value to
    // spinBox_3. A sub outside 0 to 2 or any other item changes nothing.
    switch (item) {
    case 0:
        ui->spinBox->setValue(value);
        break;
    case 1:
        setCode(ui->comboBox, value);
        break;
    case 2: {
        QSpinBox *times[] = { ui->spinBox_2, ui->spinBox_3, ui->spinBox_4 };
        if (sub >= 0 && sub <= 2)
            times[sub]->setValue(value);
        break;
    }
    case 10:
    case 11:
        for (QWidget *w : reportWidgets)
            w->setVisible(item == 11);
        break;
    default:
        break;
    }
}

void Wizard_CAN_Dialog::on_pushButton_clicked()
{
    if (!mainWindow)
        return;
    // The code is the item's index; a loaded code without an item is not
    // written at all.
    const int baud = ui->comboBox->currentIndex();
    const QString baudText = baud >= 0 ? QString::number(baud) : QString();
    WriteSequence *sequence = nullptr;
    if (mode == 0)
        sequence = mainWindow->canWizardSettingsSequence(0, ui->spinBox->text(), baudText,
            ui->spinBox_2->text(), ui->spinBox_3->text(), ui->spinBox_4->text(), this);
    else if (mode == 1)
        sequence = mainWindow->canWizardSettingsSequence(
            1, ui->spinBox->text(), baudText, QString(), QString(), QString(), this);
    // Null when the mode is neither 0 nor 1, or when the hub returns no sequence; then nothing is
    // reported or sent.
    if (sequence) {
        if (baud < 0)
            linkdialogs::reportUnwritten(this, { QStringLiteral("1156") });
        // Unlike the serial dialog, this one hides whether or not the sequence starts.
        linkdialogs::startSequence(sequence);
    }
    hide();
}

void Wizard_CAN_Dialog::on_pushButton_2_clicked()
{
    hide();
}

Wizard_can2Dialog::Wizard_can2Dialog(QWidget *parent)
    : QDialog(parent), mainWindow(hubOf(parent)), ui(new Ui_Wizard_can2Dialog)
{
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("Can basic parameters"));
    ui->pushButton->setText(QStringLiteral("Ok"));
    ui->radioButton->setText(QStringLiteral("CANopen function"));
    setFixedSize(382, 222);
    ui->pushButton_2->hide();
    ui->pushButton_3->hide();
    // The form's other two choices are put out of reach, so that CANopen, checked below, is the
    // one OK finds.
    for (QRadioButton *r : { ui->radioButton_2, ui->radioButton_3 }) {
        r->setEnabled(false);
        r->hide();
    }
    ui->radioButton->setChecked(true);
}

Wizard_can2Dialog::~Wizard_can2Dialog()
{
    delete ui;
}

void Wizard_can2Dialog::on_pushButton_clicked()
{
    close();
    if (!mainWindow || !ui->radioButton->isChecked())
        return;
    // The mode is set before the CAN dialog opens, so that its OK hands over no times.
    if (mainWindow->canParaDialog)
        mainWindow->canParaDialog->mode = 1;
    mainWindow->openCanParaDialog(0);
}

// ---- Communication time-out ------------------------------------------------------------

ComOutTestDialog::ComOutTestDialog(QWidget *parent)
    : QDialog(parent), mainWindow(hubOf(parent)), ui(new Ui_ComOutTestDialog)
{
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("Communication timeout status setting"));
    ui->pushButton->setText(QStringLiteral("Ok"));
    ui->groupBox->setTitle(QStringLiteral("Choose which communication timeout to detect"));
    ui->groupBox_2->setTitle(QStringLiteral("Timeout function configuration"));
    ui->label_4->setText(QStringLiteral("Timeout off enable"));
    ui->label_2->setText(QStringLiteral("Test time (unit: 0.1s)"));
    ui->label_3->setText(QStringLiteral("Emergency shutdown"));
    ui->checkBox_2->setText(QStringLiteral("Start"));
    ui->checkBox->setText(QStringLiteral("Start"));
    // The form's own items are replaced because the position in this list is the code of 115B:
    // index 2, "CAN 402", is loaded from and written as 2.
    ui->comboBox->clear();
    ui->comboBox->addItems(
        { QStringLiteral("0: serial port RS422 / 485"), QStringLiteral("1: Custom can"),
            QStringLiteral("2: CAN 402"), QStringLiteral("3: No communication detected") });
    // Room for the English texts: the group titles whole, each caption
    // above its control, none overlapping the next.
    ui->groupBox->setGeometry(10, 14, 480, 70);
    ui->comboBox->setGeometry(50, 28, qMax(250, ui->comboBox->sizeHint().width()), 31);
    ui->groupBox_2->setGeometry(10, 100, 480, 100);
    // Three columns of equal width; a caption too long for its column
    // takes a second line.
    const std::pair<QLabel *, QWidget *> columns[] = { { ui->label_2, ui->spinBox },
        { ui->label_3, ui->checkBox }, { ui->label_4, ui->checkBox_2 } };
    // Two passes are needed: the tallest caption at a width of 148 sets the height for all three,
    // so that the controls below them stand in one row.
    int captionHeight = 0;
    for (const auto &column : columns) {
        column.first->setWordWrap(true);
        column.first->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        captionHeight = qMax(captionHeight, column.first->heightForWidth(148) + 2);
    }
    // The columns start at x = 12, 166 and 320; the last ends at 468, inside the group box's width
    // of 480.
    int x = 12;
    int bottom = 0;
    for (const auto &[caption, control] : columns) {
        caption->setGeometry(x, 18, 148, captionHeight);
        control->adjustSize();
        control->move(x + 10, 18 + captionHeight + 4);
        // Each control counts as at least 21 high, the height the spin box is given below, so the
        // group box has room for it even if its adjusted size is smaller.
        bottom = qMax(bottom, control->y() + qMax(control->height(), 21));
        x += 154;
    }
    ui->groupBox_2->resize(480, bottom + 8);
    ui->spinBox->resize(81, 21);
    ui->pushButton_2->hide();
    setFixedSize(500, 270);
    hide();
}

ComOutTestDialog::~ComOutTestDialog()
{
    delete ui;
}

void ComOutTestDialog::loadTimeoutSettings(int)
{
    if (!mainWindow)
        return;
    // A parameter without a value counts as 0, which asks for a time of 0 and the first link in
    // the list.
    auto number = [this](const char *address) {
        return mainWindow->parameterValue(QLatin1String(address)).value_or(0.0);
    };
    // Bounded while still a double, as converting a number beyond the range of int is undefined;
    // 45000.0 becomes 30000.
    ui->spinBox->setValue(int(qBound(0.0, number("115A"), 30000.0)));
    setCode(ui->comboBox, int(number("115B")));
    const quint32 actions = paramcells::rowRegisterValue(
        mainWindow->modelOf(QStringLiteral("115C")), mainWindow->rowOf(QStringLiteral("115C")))
                                .value_or(0);
    // Bit 0 is the emergency shutdown and bit 1 the "Timeout off enable" box, so a value of 2
    // checks only checkBox_2. A missing value clears both.
    ui->checkBox->setChecked(actions & 0x1);
    ui->checkBox_2->setChecked(actions & 0x2);
}

void ComOutTestDialog::on_pushButton_clicked()
{
    if (!mainWindow || mainWindow->linkGate(this) != 0)
        return;
    // The reverse of the loading: both boxes checked give 0x1 | 0x2 = 3.
    const int actions
        = (ui->checkBox->isChecked() ? 0x1 : 0) | (ui->checkBox_2->isChecked() ? 0x2 : 0);
    auto *sequence = new WriteSequence(mainWindow, this);
    sequence->addWrite(
        QStringLiteral("115C"), mainWindow->formatHexPadded(QString::number(actions, 16), 4));
    const int link = ui->comboBox->currentIndex();
    if (link >= 0)
        sequence->addWrite(QStringLiteral("115B"), QString::number(link));
    sequence->addWrite(QStringLiteral("115A"), ui->spinBox->text());
    if (link < 0)
        linkdialogs::reportUnwritten(this, { QStringLiteral("115B") });
    // Closes only once the sequence has started; otherwise the entries stay on screen.
    if (linkdialogs::startSequence(sequence))
        close();
}

void ComOutTestDialog::on_pushButton_2_clicked()
{
    close();
}

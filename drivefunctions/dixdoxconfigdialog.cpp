// The DI/DO configuration window as a whole: construction, loading the
// channel rows from the table, the row boxes, the two "Configure" buttons
// through the hub's DI/DO queue, "Refresh", temporary titles and closing.
// The software commands, DI enable, filter time and lamps are in
// dixdoxcommands.cpp.
#include "drivefunctions/dixdoxconfigdialog.h"

#include "ui_dixdoxconfigdialog.h"

#include "app/dialogseam.h"
#include "hub/linkguards.h"
#include "monitor/mainwindow1.h"
#include "jobs/didoqueue.h"
#include "table/jobqueue.h"
#include "hub/mainwindow.h"
#include "table/parametercells.h"

#include <QCloseEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QStandardItem>
#include <QTimer>

namespace
{

constexpr int FirstDiRegister = 0x1230;
constexpr int FirstDoRegister = 0x123A;
constexpr int DiChannels = 10;
constexpr int DoChannels = 6;
constexpr int LevelBit = 0x100; // bit 8 of a function word
constexpr int FunctionBits = 0x7F; // bits 0-6

QString addressText(int reg)
{
    return QString::number(reg, 16).toUpper();
}

// The function register addresses of one kind (1 inputs, 2 outputs).
QStringList channelAddresses(int kind)
{
    QStringList addresses;
    const int first = kind == 1 ? FirstDiRegister : FirstDoRegister;
    const int count = kind == 1 ? DiChannels : DoChannels;
    for (int i = 0; i < count; ++i)
        addresses << addressText(first + i);
    return addresses;
}

// The number in front of the first "-" of a function item ("10-速度命令0
// (SPD0)" is 10); the empty item, or none, is function 0.
int functionNumber(const QString &itemText)
{
    return itemText.section(QLatin1Char('-'), 0, 0).toInt();
}

} // namespace

DixDoxConfigDialog::DixDoxConfigDialog(MainWindow1 *owner_, QWidget *parent)
    : QDialog(parent), owner(owner_), ui(new Ui::DixDoxConfigDialog)
{
    ui->setupUi(this);
    installEventFilter(this);

    titleTimer = new QTimer(this);
    titleTimer->setInterval(1000);
    connect(titleTimer, &QTimer::timeout, this, &DixDoxConfigDialog::set_timer1);

    ui->spinBox->setRange(0, 32767);
    ui->spinBox->installEventFilter(this);
    filterEdited = false;

    for (QPushButton *button :
        { ui->pushButton, ui->pushButton_2, ui->pushButton_5, ui->pushButton_6 })
        button->setStyleSheet(QStringLiteral("background-color: rgb(225,225,225);"));
    initRealStateLamps();

    const struct {
        QCheckBox *box;
        QComboBox *level;
        QComboBox *function;
    } rows[DiChannels + DoChannels] = {
        { ui->checkBox_30, ui->comboBox, ui->comboBox_18 },
        { ui->checkBox_33, ui->comboBox_2, ui->comboBox_27 },
        { ui->checkBox_34, ui->comboBox_3, ui->comboBox_19 },
        { ui->checkBox_36, ui->comboBox_4, ui->comboBox_20 },
        { ui->checkBox_37, ui->comboBox_5, ui->comboBox_28 },
        { ui->checkBox_38, ui->comboBox_6, ui->comboBox_29 },
        { ui->checkBox_39, ui->comboBox_7, ui->comboBox_30 },
        { ui->checkBox_40, ui->comboBox_8, ui->comboBox_31 },
        { ui->checkBox_41, ui->comboBox_9, ui->comboBox_34 },
        { ui->checkBox_42, ui->comboBox_10, ui->comboBox_35 },
        { ui->checkBox_35, ui->comboBox_21, ui->comboBox_38 },
        { ui->checkBox_43, ui->comboBox_22, ui->comboBox_39 },
        { ui->checkBox_44, ui->comboBox_23, ui->comboBox_40 },
        { ui->checkBox_45, ui->comboBox_24, ui->comboBox_41 },
        { ui->checkBox_46, ui->comboBox_25, ui->comboBox_42 },
        { ui->checkBox_47, ui->comboBox_26, ui->comboBox_43 },
    };
    QFont normal;
    normal.setWeight(50);
    for (int i = 0; i < DiChannels + DoChannels; ++i) {
        const QString address = addressText(FirstDiRegister + i);
        channelBoxes.insert(address, rows[i].box);
        levelCombos.insert(address, rows[i].level);
        functionCombos.insert(address, rows[i].function);
        rows[i].box->setFont(normal);
    }

    QCheckBox *const word0[16] = { ui->checkBox, ui->checkBox_2, ui->checkBox_3, ui->checkBox_4,
        ui->checkBox_8, ui->checkBox_7, ui->checkBox_5, ui->checkBox_6, ui->checkBox_12,
        ui->checkBox_11, ui->checkBox_9, ui->checkBox_10, ui->checkBox_16, ui->checkBox_15,
        ui->checkBox_13, ui->checkBox_14 };
    QCheckBox *const word1[16] = { ui->checkBox_20, ui->checkBox_19, ui->checkBox_17,
        ui->checkBox_18, ui->checkBox_48, ui->checkBox_24, ui->checkBox_23, ui->checkBox_21,
        ui->checkBox_22, ui->checkBox_28, ui->checkBox_27, ui->checkBox_25, ui->checkBox_26,
        ui->checkBox_32, ui->checkBox_31, ui->checkBox_29 };
    for (int bit = 0; bit < 16; ++bit) {
        m_wordBoxes[0][bit] = word0[bit];
        m_wordBoxes[1][bit] = word1[bit];
        m_commandBits.insert(word0[bit], { QStringLiteral("100B"), bit });
        m_commandBits.insert(word1[bit], { QStringLiteral("100C"), bit });
        command1Boxes.insert(bit + 1, word1[bit]);
        commandBoxes.insert(bit, word1[bit]);
        word0[bit]->setFont(normal);
        word1[bit]->setFont(normal);
    }

    // The monitor connects its emitSignal_to_dixDoxConfig to
    // recSignal_to_dixDoxConfig when it has made the dialog.
    ui->tabWidget->setCurrentIndex(0);
    setWindowIcon(QIcon(QStringLiteral("://images2/Config_DiDo1.png")));
    setWindowTitle(plainTitle());

    ui->label_17->setText(QStringLiteral("Filter response time"));
    ui->pushButton_2->setText(QStringLiteral("Configure"));
    ui->pushButton_5->setText(QStringLiteral("Configure"));
    ui->pushButton_6->setText(QStringLiteral("Refresh"));
    ui->pushButton->setText(QStringLiteral("Activate Di enable"));
    ui->label_2->setText(QStringLiteral("Active level"));
    ui->label_3->setText(QStringLiteral("Active level"));
    ui->label->setText(QStringLiteral("Functional selection"));
    ui->label_11->setText(QStringLiteral("Functional selection"));
    ui->tabWidget->setTabText(0, QStringLiteral("Configure digital IO input"));
    ui->tabWidget->setTabText(1, QStringLiteral("Configure digital IO output"));
    ui->groupBox_2->setTitle(QStringLiteral("DIx configuration"));
    ui->groupBox_3->setTitle(QStringLiteral("DOx configuration"));
    ui->groupBox_4->setTitle(QStringLiteral("DIx real status"));
    ui->groupBox_6->setTitle(QStringLiteral("DOx real status"));
    for (QWidget *w : std::initializer_list<QWidget *> { ui->pushButton_2, ui->pushButton_5,
             ui->pushButton_6, ui->pushButton, ui->label_2, ui->label_3, ui->label, ui->label_11 })
        w->adjustSize();
    hide();
}

DixDoxConfigDialog::~DixDoxConfigDialog()
{
    delete ui;
}

MainWindow *DixDoxConfigDialog::hub() const
{
    return owner ? owner->paraTableWindow : nullptr;
}

void DixDoxConfigDialog::connectQueues()
{
    MainWindow *h = hub();
    if (m_queuesConnected || !h || !h->diDoQueue || !h->commandQueue)
        return;
    // Made here rather than in the constructor: the hub's queues may not
    // exist yet when the monitor makes this dialog.
    connect(h->diDoQueue, &DiDoQueue::finished, this,
        [this](int id, int, bool acknowledged, int firstUnwritten) {
            diDoFinished(id, acknowledged, firstUnwritten);
        });
    connect(h->commandQueue, &JobQueue::finished, this,
        [this](int id, int, bool acknowledged) { commandFinished(id, acknowledged); });
    m_queuesConnected = true;
}

void DixDoxConfigDialog::recSignal_to_dixDoxConfig(
    const QString &functions, const QString &commands)
{
    // Sixteen groups at most: the monitor sends those of 1230-123F.
    for (int i = 0; i < DiChannels + DoChannels; ++i) {
        const QString digits = functions.mid(4 * i, 4);
        if (digits.isEmpty())
            break;
        bool ok = false;
        const uint word = digits.toUInt(&ok, 16);
        const QString address = addressText(FirstDiRegister + i);
        // A number above 32 leaves the function without a current item.
        const int number = ok ? int(word & FunctionBits) : 0;
        QComboBox *function = functionCombos.value(address);
        function->setCurrentIndex(number < function->count() ? number : -1);
        levelCombos.value(address)->setCurrentIndex(ok && (word & LevelBit) ? 1 : 0);
    }
    showDiDoCommandState(commands);
}

void DixDoxConfigDialog::showTemporaryTitle(int spaces, const QString &message, bool startTimer)
{
    setWindowTitle(plainTitle() + QString(spaces, QLatin1Char(' ')) + message);
    if (startTimer && !titleTimer->isActive())
        titleTimer->start();
}

void DixDoxConfigDialog::set_timer1()
{
    setWindowTitle(plainTitle());
    if (titleTimer->isActive())
        titleTimer->stop();
}

void DixDoxConfigDialog::on_pushButton_2_clicked()
{
    configure(1);
}

void DixDoxConfigDialog::on_pushButton_5_clicked()
{
    configure(2);
}

void DixDoxConfigDialog::configure(int kind)
{
    MainWindow *h = hub();
    if (!h || linkguards::checkLink(*h) != 0)
        return;
    const QStringList addresses = channelAddresses(kind);

    // Every checked row must be in the table before anything changes.
    QStringList missing;
    for (const QString &address : addresses)
        if (channelBoxes.value(address)->isChecked() && !h->valueItem(address))
            missing << address;
    if (!missing.isEmpty()) {
        dialogs::warning(nullptr, QStringLiteral("error"),
            QStringLiteral("Parameter%1 %2 %3 not in the parameter table; nothing was sent to "
                           "the drive.")
                .arg(missing.size() > 1 ? QStringLiteral("s") : QString(),
                    missing.join(QStringLiteral(", ")),
                    missing.size() > 1 ? QStringLiteral("are") : QStringLiteral("is")));
        return;
    }

    QString values;
    QString mask;
    QVector<QPair<int, QString>> written;
    for (int i = 0; i < addresses.size(); ++i) {
        const QString &address = addresses.at(i);
        if (!channelBoxes.value(address)->isChecked()) {
            values += QStringLiteral("0000");
            mask += QLatin1Char('0');
            continue;
        }
        int word = functionNumber(functionCombos.value(address)->currentText()) & FunctionBits;
        if (levelCombos.value(address)->currentText() == QLatin1String("1"))
            word |= LevelBit;
        const QString digits = QStringLiteral("%1").arg(word, 4, 16, QLatin1Char('0'));
        QStandardItem *cell = h->valueItem(address);
        m_pendingCells.begin(address, cell);
        paramcells::setRegisterValue(cell, digits, quint32(word));
        m_pendingCells.sent(address, cell);
        written << qMakePair(i, address);
        values += digits;
        mask += QLatin1Char('1');
    }
    if (written.isEmpty()) {
        // The outputs' title stays until the title timer next runs.
        showTemporaryTitle(50,
            kind == 1 ? QStringLiteral("No Dix configuration is currently checked")
                      : QStringLiteral("No Dox configuration is currently checked"),
            kind == 1);
        return;
    }

    connectQueues();
    const int before = h->diDoQueue->lastId();
    emit emitSignal_DI_DO(kind, values, mask);
    const int id = h->diDoQueue->lastId();
    if (id == before) {
        // Refused (its message is shown): the table shows what it did.
        for (const auto &channel : written)
            m_pendingCells.cancel(channel.second, h->valueItem(channel.second));
        return;
    }
    m_diDoEntries.insert(id, written);
}

void DixDoxConfigDialog::diDoFinished(int id, bool acknowledged, int firstUnwritten)
{
    const auto it = m_diDoEntries.find(id);
    if (it == m_diDoEntries.end())
        return;
    const QVector<QPair<int, QString>> channels = it.value();
    m_diDoEntries.erase(it);
    MainWindow *h = hub();
    for (const auto &channel : channels) {
        const bool reached = acknowledged || channel.first < firstUnwritten;
        m_pendingCells.finish(channel.second, reached, h ? h->valueItem(channel.second) : nullptr);
    }
}

void DixDoxConfigDialog::on_pushButton_6_clicked()
{
    MainWindow *h = hub();
    if (!h || linkguards::checkLink(*h) != 0)
        return;
    owner->on_pushButton_36_clicked();
}

void DixDoxConfigDialog::rowBoxClicked(const QString &address, bool checked)
{
    QCheckBox *box = channelBoxes.value(address);
    box->setStyleSheet(checked ? selectedStyle : plainStyle);
    levelCombos.value(address)->setEnabled(checked);
    functionCombos.value(address)->setEnabled(checked);
}

void DixDoxConfigDialog::on_checkBox_30_clicked(bool checked)
{
    rowBoxClicked(QStringLiteral("1230"), checked);
}

void DixDoxConfigDialog::on_checkBox_33_clicked(bool checked)
{
    rowBoxClicked(QStringLiteral("1231"), checked);
}

void DixDoxConfigDialog::on_checkBox_34_clicked(bool checked)
{
    rowBoxClicked(QStringLiteral("1232"), checked);
}

void DixDoxConfigDialog::on_checkBox_36_clicked(bool checked)
{
    rowBoxClicked(QStringLiteral("1233"), checked);
}

void DixDoxConfigDialog::on_checkBox_37_clicked(bool checked)
{
    rowBoxClicked(QStringLiteral("1234"), checked);
}

void DixDoxConfigDialog::on_checkBox_38_clicked(bool checked)
{
    rowBoxClicked(QStringLiteral("1235"), checked);
}

void DixDoxConfigDialog::on_checkBox_39_clicked(bool checked)
{
    rowBoxClicked(QStringLiteral("1236"), checked);
}

void DixDoxConfigDialog::on_checkBox_40_clicked(bool checked)
{
    rowBoxClicked(QStringLiteral("1237"), checked);
}

void DixDoxConfigDialog::on_checkBox_41_clicked(bool checked)
{
    rowBoxClicked(QStringLiteral("1238"), checked);
}

void DixDoxConfigDialog::on_checkBox_42_clicked(bool checked)
{
    rowBoxClicked(QStringLiteral("1239"), checked);
}

void DixDoxConfigDialog::on_checkBox_35_clicked(bool checked)
{
    rowBoxClicked(QStringLiteral("123A"), checked);
}

void DixDoxConfigDialog::on_checkBox_43_clicked(bool checked)
{
    rowBoxClicked(QStringLiteral("123B"), checked);
}

void DixDoxConfigDialog::on_checkBox_44_clicked(bool checked)
{
    rowBoxClicked(QStringLiteral("123C"), checked);
}

void DixDoxConfigDialog::on_checkBox_45_clicked(bool checked)
{
    rowBoxClicked(QStringLiteral("123D"), checked);
}

void DixDoxConfigDialog::on_checkBox_46_clicked(bool checked)
{
    rowBoxClicked(QStringLiteral("123E"), checked);
}

void DixDoxConfigDialog::on_checkBox_47_clicked(bool checked)
{
    rowBoxClicked(QStringLiteral("123F"), checked);
}

bool DixDoxConfigDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->spinBox) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                writeFilterTime();
        }
        return false;
    }
    if (watched != this)
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
        close();
    return false;
}

void DixDoxConfigDialog::closeEvent(QCloseEvent *event)
{
    event->ignore();
    if (owner)
        owner->showToolWindow(0, this);
    else
        hide();
}

// The DI/DO window's software-command boxes (words 100B and 100C), the DI
// enable, the DI filter time and the real-state lamps of 1301 and 1302.
#include "drivefunctions/dixdoxconfigdialog.h"

#include "ui_dixdoxconfigdialog.h"

#include "app/dialogseam.h"
#include "hub/linkguards.h"
#include "monitor/mainwindow1.h"
#include "hub/mainwindow.h"
#include "table/parametercells.h"

#include <QStandardItem>

namespace
{

constexpr int SoftwareCommandStep = 1; // writes one register
constexpr int DiEnableStep = 3; // writes 0 into the control source 1000
constexpr int FilterTimeRequest = 11; // writes 122F
constexpr int FilterTimeMax = 32767; // ms

const QString DiEnableOnStyle = QStringLiteral("background-color: rgb(61, 245, 0);");
const QString DiEnableOffStyle = QStringLiteral("background-color: rgb(255, 255, 255);");

const QString ControlSourceAddress = QStringLiteral("1000");
const QString FilterTimeAddress = QStringLiteral("122F");

void reportMissing(const QString &address, const QString &what)
{
    dialogs::warning(nullptr, QStringLiteral("error"),
        QStringLiteral("Parameter %1 (%2) is not in the parameter table; nothing was sent to "
                       "the drive.")
            .arg(address, what));
}

int hexDigit(const QString &text, int position)
{
    if (position >= text.size())
        return 0;
    const int digit = QString(text.at(position)).toInt(nullptr, 16);
    return digit;
}

} // namespace

void DixDoxConfigDialog::initRealStateLamps()
{
    lampStyles.insert(0, QStringLiteral("background-color:rgb(5, 255, 5);"));
    lampStyles.insert(1, QStringLiteral("background-color:rgb(0, 85, 0);"));
    QLabel *const lamps[16] = { ui->label_58, ui->label_57, ui->label_56, ui->label_55,
        ui->label_54, ui->label_53, ui->label_52, ui->label_51, ui->label_50, ui->label_49,
        ui->label_66, ui->label_65, ui->label_64, ui->label_63, ui->label_62, ui->label_61 };
    for (int i = 0; i < 16; ++i) {
        lampWidgets.insert(i, lamps[i]);
        lamps[i]->setStyleSheet(lampStyles.value(1));
    }
}

void DixDoxConfigDialog::showRealIoStatus()
{
    MainWindow *h = hub();
    // A missing row or a cell that is not a number shows every lamp off.
    auto word = [h](const QString &address) {
        return h ? paramcells::rowRegisterValue(h->modelOf(address), h->rowOf(address)).value_or(0)
                 : 0u;
    };
    const quint32 inputs = word(QStringLiteral("1301"));
    const quint32 outputs = word(QStringLiteral("1302"));
    for (int n = 0; n < 10; ++n)
        lampWidgets.value(n)->setStyleSheet(lampStyles.value(inputs & (1u << n) ? 0 : 1));
    for (int n = 0; n < 6; ++n)
        lampWidgets.value(10 + n)->setStyleSheet(lampStyles.value(outputs & (1u << n) ? 0 : 1));
}

void DixDoxConfigDialog::showCommandBox(QCheckBox *box, bool set)
{
    box->setChecked(set);
    box->setStyleSheet(set ? activeStyle : plainStyle);
}

void DixDoxConfigDialog::showCommandWord(const QString &address, quint16 word)
{
    const int w = address == QLatin1String("100B") ? 0 : 1;
    for (int bit = 0; bit < 16; ++bit) {
        const bool set = word & (1u << bit);
        showCommandBox(m_wordBoxes[w][bit], set);
        if (w == 1 && bit == 15 && owner)
            owner->setScopeRecordBox(set ? 1 : 2);
    }
}

void DixDoxConfigDialog::showDiDoCommandState(const QString &text)
{
    // Each character is one hex digit of four bits, most significant first:
    // 0-3 the word of 100B, 4-7 that of 100C.
    quint16 words[2] = { 0, 0 };
    for (int w = 0; w < 2; ++w)
        for (int i = 0; i < 4; ++i)
            words[w] = quint16(words[w] << 4 | hexDigit(text, 4 * w + i));
    showCommandWord(QStringLiteral("100C"), words[1]);
    showCommandWord(QStringLiteral("100B"), words[0]);
}

bool DixDoxConfigDialog::guardCommandBox(bool checked, QCheckBox *box)
{
    MainWindow *h = hub();
    if (h && linkguards::checkLink(*h) == 0)
        return true;
    box->setChecked(!checked);
    return false;
}

void DixDoxConfigDialog::commandBoxClicked(QCheckBox *box, bool checked)
{
    if (!guardCommandBox(checked, box))
        return;
    const CommandBit where = m_commandBits.value(box);
    const bool recordBox = box == ui->checkBox_29;
    box->setStyleSheet(checked ? activeStyle : plainStyle);
    if (recordBox && owner)
        owner->setScopeRecordBox(checked ? 1 : 2);
    if (setSoftwareCommandBit(checked, where.bit, where.address) != 0)
        return;
    // Nothing was queued: the box shows the bit as it was.
    showCommandBox(box, !checked);
    if (recordBox && owner)
        owner->setScopeRecordBox(checked ? 2 : 1);
}

int DixDoxConfigDialog::setSoftwareCommandBit(bool on, int bit, const QString &address)
{
    if (bit < 0 || bit > 15
        || (address != QLatin1String("100B") && address != QLatin1String("100C")))
        return 0;
    MainWindow *h = hub();
    QStandardItem *cell = h ? h->valueItem(address) : nullptr;
    if (!cell) {
        reportMissing(address, QStringLiteral("DI software commands"));
        return 0;
    }
    // The register value beside the text, so a description never stands for
    // the other bits; a cell without a value refuses rather than writing
    // them as 0.
    const std::optional<quint32> old
        = paramcells::rowRegisterValue(h->modelOf(address), h->rowOf(address));
    if (!old) {
        dialogs::warning(nullptr, QStringLiteral("error"),
            QStringLiteral("Parameter %1 (DI software commands): \"%2\" is not a value of "
                           "the drive's word; nothing was sent to the drive. Read the table "
                           "first.")
                .arg(address, cell->text()));
        return 0;
    }
    const quint16 mask = quint16(1u << bit);
    const quint16 word = on ? quint16(*old | mask) : quint16(*old & ~mask);

    connectQueues();
    m_pendingCells.begin(address, cell);
    paramcells::setRegisterValue(
        cell, QStringLiteral("%1").arg(word, 4, 16, QLatin1Char('0')), word);
    m_pendingCells.sent(address, cell);
    const int id
        = h->enqueueCommand(SoftwareCommandStep, std::uint16_t(address.toUInt(nullptr, 16)), word);
    if (id == 0) {
        m_pendingCells.cancel(address, cell);
        return 0;
    }
    m_commands.insert(id, address);
    return id;
}

void DixDoxConfigDialog::commandFinished(int id, bool acknowledged)
{
    const auto it = m_commands.find(id);
    if (it == m_commands.end())
        return;
    const QString address = it.value();
    m_commands.erase(it);
    MainWindow *h = hub();
    std::optional<quint32> restored;
    if (m_pendingCells.finish(
            address, acknowledged, h ? h->valueItem(address) : nullptr, &restored))
        // The word the drive still holds, in its boxes (and the
        // oscilloscope's record box for 100C bit 15).
        showCommandWord(address, quint16(restored.value_or(0)));
}

void DixDoxConfigDialog::on_pushButton_clicked()
{
    MainWindow *h = hub();
    if (!h || linkguards::checkLink(*h) != 0)
        return;
    if (!h->valueItem(ControlSourceAddress)) {
        reportMissing(ControlSourceAddress, QStringLiteral("control source"));
        return;
    }
    ui->pushButton->setStyleSheet(DiEnableOnStyle);
    setDiEnableCommand(0);
    h->enqueueCommand(DiEnableStep);
}

void DixDoxConfigDialog::setDiEnableCommand(int state)
{
    MainWindow *h = hub();
    QStandardItem *cell = h ? h->valueItem(ControlSourceAddress) : nullptr;
    if (state != 0 || !cell)
        return;
    paramcells::setRegisterValue(
        cell, h->descriptionMode ? QStringLiteral("0: DI控制") : QStringLiteral("0"), 0u);
}

void DixDoxConfigDialog::showDiEnableActive(bool active)
{
    if (active)
        ui->pushButton->setStyleSheet(DiEnableOnStyle);
    else
        clearDiEnableActive();
}

void DixDoxConfigDialog::clearDiEnableActive()
{
    ui->pushButton->setStyleSheet(DiEnableOffStyle);
}

void DixDoxConfigDialog::on_spinBox_valueChanged(const QString &)
{
    // Enter has the spin box report its value again (keyboard tracking):
    // only a new value marks the time as edited, so a second Enter without
    // a change writes nothing.
    const int value = ui->spinBox->value();
    if (value == m_filterValue)
        return;
    m_filterValue = value;
    filterEdited = true;
}

void DixDoxConfigDialog::writeFilterTime()
{
    if (!filterEdited)
        return;
    MainWindow *h = hub();
    // Refused: the time stays marked as edited, so the next Enter tries
    // again.
    if (!h || linkguards::checkLink(*h) != 0)
        return;
    const QString text = ui->spinBox->text().trimmed();
    if (text.isEmpty()) {
        filterEdited = false;
        return;
    }
    bool ok = false;
    const int ms = text.toInt(&ok, 10);
    if (!ok || ms < 0 || ms > FilterTimeMax) {
        dialogs::warning(nullptr, QStringLiteral("error"),
            QStringLiteral("Filter response time (%1): \"%2\" is not a whole number of "
                           "milliseconds from 0 to %3. Nothing was sent to the drive.")
                .arg(FilterTimeAddress, text)
                .arg(FilterTimeMax));
        return;
    }
    if (!h->valueItem(FilterTimeAddress)) {
        reportMissing(FilterTimeAddress, QStringLiteral("DI filter response time"));
        return;
    }
    filterEdited = false;
    paramcells::setRowValueText(
        h->modelOf(FilterTimeAddress), h->rowOf(FilterTimeAddress), QString::number(ms));
    h->enqueueRequest(FilterTimeRequest, 0, QString::number(ms));
}

void DixDoxConfigDialog::on_checkBox_clicked(bool checked)
{
    commandBoxClicked(ui->checkBox, checked);
}

void DixDoxConfigDialog::on_checkBox_2_clicked(bool checked)
{
    commandBoxClicked(ui->checkBox_2, checked);
}

void DixDoxConfigDialog::on_checkBox_3_clicked(bool checked)
{
    commandBoxClicked(ui->checkBox_3, checked);
}

void DixDoxConfigDialog::on_checkBox_4_clicked(bool checked)
{
    commandBoxClicked(ui->checkBox_4, checked);
}

void DixDoxConfigDialog::on_checkBox_8_clicked(bool checked)
{
    commandBoxClicked(ui->checkBox_8, checked);
}

void DixDoxConfigDialog::on_checkBox_7_clicked(bool checked)
{
    commandBoxClicked(ui->checkBox_7, checked);
}

void DixDoxConfigDialog::on_checkBox_5_clicked(bool checked)
{
    commandBoxClicked(ui->checkBox_5, checked);
}

void DixDoxConfigDialog::on_checkBox_6_clicked(bool checked)
{
    commandBoxClicked(ui->checkBox_6, checked);
}

void DixDoxConfigDialog::on_checkBox_12_clicked(bool checked)
{
    commandBoxClicked(ui->checkBox_12, checked);
}

void DixDoxConfigDialog::on_checkBox_11_clicked(bool checked)
{
    commandBoxClicked(ui->checkBox_11, checked);
}

void DixDoxConfigDialog::on_checkBox_9_clicked(bool checked)
{
    commandBoxClicked(ui->checkBox_9, checked);
}

void DixDoxConfigDialog::on_checkBox_10_clicked(bool checked)
{
    commandBoxClicked(ui->checkBox_10, checked);
}

void DixDoxConfigDialog::on_checkBox_16_clicked(bool checked)
{
    commandBoxClicked(ui->checkBox_16, checked);
}

void DixDoxConfigDialog::on_checkBox_15_clicked(bool checked)
{
    commandBoxClicked(ui->checkBox_15, checked);
}

void DixDoxConfigDialog::on_checkBox_13_clicked(bool checked)
{
    commandBoxClicked(ui->checkBox_13, checked);
}

void DixDoxConfigDialog::on_checkBox_14_clicked(bool checked)
{
    commandBoxClicked(ui->checkBox_14, checked);
}

void DixDoxConfigDialog::on_checkBox_20_clicked(bool checked)
{
    commandBoxClicked(ui->checkBox_20, checked);
}

void DixDoxConfigDialog::on_checkBox_19_clicked(bool checked)
{
    commandBoxClicked(ui->checkBox_19, checked);
}

void DixDoxConfigDialog::on_checkBox_17_clicked(bool checked)
{
    commandBoxClicked(ui->checkBox_17, checked);
}

void DixDoxConfigDialog::on_checkBox_18_clicked(bool checked)
{
    commandBoxClicked(ui->checkBox_18, checked);
}

void DixDoxConfigDialog::on_checkBox_48_clicked(bool checked)
{
    commandBoxClicked(ui->checkBox_48, checked);
}

void DixDoxConfigDialog::on_checkBox_24_clicked(bool checked)
{
    commandBoxClicked(ui->checkBox_24, checked);
}

void DixDoxConfigDialog::on_checkBox_23_clicked(bool checked)
{
    commandBoxClicked(ui->checkBox_23, checked);
}

void DixDoxConfigDialog::on_checkBox_21_clicked(bool checked)
{
    commandBoxClicked(ui->checkBox_21, checked);
}

void DixDoxConfigDialog::on_checkBox_22_clicked(bool checked)
{
    commandBoxClicked(ui->checkBox_22, checked);
}

void DixDoxConfigDialog::on_checkBox_28_clicked(bool checked)
{
    commandBoxClicked(ui->checkBox_28, checked);
}

void DixDoxConfigDialog::on_checkBox_27_clicked(bool checked)
{
    commandBoxClicked(ui->checkBox_27, checked);
}

void DixDoxConfigDialog::on_checkBox_25_clicked(bool checked)
{
    commandBoxClicked(ui->checkBox_25, checked);
}

void DixDoxConfigDialog::on_checkBox_26_clicked(bool checked)
{
    commandBoxClicked(ui->checkBox_26, checked);
}

void DixDoxConfigDialog::on_checkBox_32_clicked(bool checked)
{
    commandBoxClicked(ui->checkBox_32, checked);
}

void DixDoxConfigDialog::on_checkBox_31_clicked(bool checked)
{
    commandBoxClicked(ui->checkBox_31, checked);
}

void DixDoxConfigDialog::on_checkBox_29_clicked(bool checked)
{
    commandBoxClicked(ui->checkBox_29, checked);
}

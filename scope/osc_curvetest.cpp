// The oscilloscope's panel below the plot: the drive's curve-test generator
// (waveform, cycles, peak, sampling time, the "Curve test" switch) and the
// channel set-up and run controls.
#include "scope/osc_main.h"

#include "app/dialogseam.h"
#include "app/mainmainwindow.h"
#include "drivefunctions/dixdoxconfigdialog.h"
#include "monitor/mainwindow1.h"
#include "hub/mainwindow.h"
#include "table/parametercells.h"
#include "scope/curvetestword.h"
#include "drivefunctions/commandsourcedialogs.h"
#include "drivefunctions/dischargeform.h"
#include "drivefunctions/operationmodedialog.h"
#include "drivefunctions/voltagedetectconfigdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include <optional>

namespace
{

const QString LabelStyle
    = QStringLiteral("background-color:rgb(0, 48, 184);color:rgb(255, 255, 255);");
const QString ButtonStyle = QStringLiteral("background-color: rgb(225,225,225);");
// Indexed by channel number: entry i colours the label of Vout i, for i from 0 to 3.
const char *const ChannelStyles[4] = {
    "background-color: rgb(0,0,0);color: rgb(255,255,255);",
    "background-color: Yellow;",
    "background-color: Fuchsia;",
    "background-color: PaleTurquoise;",
};
// Entry i belongs to Vout 4 + i, so index 0 is Vout4 and index 1 is Vout5.
const char *const VoutStyles[2] = { "background-color: Cornsilk;", "background-color: HotPink;" };

// The validator is a child of `parent` and is deleted with it at the latest. Setting a new
// validator on a line edit does not delete the one before, so code that swaps validators has to
// delete the old one itself.
QValidator *digitsValidator(const QString &pattern, QObject *parent)
{
    return new QRegularExpressionValidator(QRegularExpression(pattern), parent);
}

void warn(QWidget *parent, const QString &text)
{
    dialogs::warning(parent, QStringLiteral("警告"), text);
}

} // namespace

// Builds the panel at fixed pixel positions without a layout, so moving or widening one widget
// means checking its neighbours by hand. The widgets are children of the panel, which is a child
// of this window, and are deleted with it. The slots connected here use the member pointers
// without testing them, so each widget is created before its connections are made.
void OSC_MAIN::createCurveTestPanel()
{
    m_curePanel = new QWidget(this);
    m_curePanel->setObjectName(QStringLiteral("m_curePanel"));
    m_curePanel->setFixedSize(800, 160);
    QWidget *p = m_curePanel;
    auto place = [](QWidget *w, int x, int y, int width, int height) {
        w->setGeometry(x, y, width, height);
        return w;
    };
    auto label = [&](const QString &text, int x, int y, int w, int h, const QString &style) {
        auto *l = new QLabel(text, p);
        place(l, x, y, w, h);
        if (!style.isEmpty())
            l->setStyleSheet(style);
        return l;
    };
    // The range texts end where the channel labels begin (x 310), so they
    // take a smaller font to be read whole.
    auto unitLabel = [&](const QString &text, int y) {
        // 185 + 122 = 307, which leaves 3 pixels before the channel labels at x 310.
        QLabel *l = label(text, 185, y, 122, 20, QString());
        QFont small = l->font();
        small.setPointSizeF(small.pointSizeF() * 0.8);
        l->setFont(small);
        return l;
    };

    // ---- Curve-test generator ---------------------------------------------
    m_cureRecordCheckBox = new QCheckBox(QStringLiteral("Curve test"), p);
    place(m_cureRecordCheckBox, 5, 1, 155, 22);
    QFont boxFont = m_cureRecordCheckBox->font();
    boxFont.setPointSize(12);
    boxFont.setWeight(62);
    m_cureRecordCheckBox->setFont(boxFont);
    m_cureRecordCheckBox->setStyleSheet(ButtonStyle);

    label(QStringLiteral("Curve"), 10, 25, 80, 20, LabelStyle);
    m_cure_WaveformChooseComboBox = new QComboBox(p);
    place(m_cure_WaveformChooseComboBox, 100, 25, 140, 20);
    m_cure_WaveformChooseComboBox->addItems(
        { tr("0:Square "), tr("1:Sine wave"), tr("2:Triangular wave"), tr("3:Trapezoidal wave") });
    m_cure_WaveformChooseQPushButton = new QPushButton(QStringLiteral("Ok"), p);
    place(m_cure_WaveformChooseQPushButton, 245, 25, 50, 20);

    label(QStringLiteral("cycle"), 10, 50, 80, 20, LabelStyle);
    m_cure_Waveform_CycleChooseComboBox = new QComboBox(p);
    place(m_cure_Waveform_CycleChooseComboBox, 100, 50, 80, 20);
    for (int i = 1; i <= 10; ++i)
        m_cure_Waveform_CycleChooseComboBox->addItem(QString::number(i));
    m_cure_Waveform_CycleChooseQPushButton = new QPushButton(QStringLiteral("Ok"), p);
    place(m_cure_Waveform_CycleChooseQPushButton, 190, 50, 80, 20);
    for (QPushButton *ok :
        { m_cure_WaveformChooseQPushButton, m_cure_Waveform_CycleChooseQPushButton }) {
        ok->setCursor(Qt::PointingHandCursor);
        ok->setStyleSheet(ButtonStyle);
    }

    label(QStringLiteral("Peak value"), 10, 75, 110, 20, LabelStyle);
    m_curePeakLineEdit = new QLineEdit(p);
    place(m_curePeakLineEdit, 120, 75, 60, 20);
    // This pattern holds only until the first edit: m_curePeakLineEditValueChange then puts in one
    // that depends on the sign. It has to let through a "-" as well as a digit as the first
    // character.
    m_curePeakLineEdit->setValidator(
        digitsValidator(QStringLiteral("[-0-9]{1,5}"), m_curePeakLineEdit));
    unitLabel(QStringLiteral("‰(-32768----32767)"), 75);

    label(QStringLiteral("Valley value"), 10, 100, 100, 20, LabelStyle);
    m_cureValleyLineEdit = new QLineEdit(p);
    place(m_cureValleyLineEdit, 110, 100, 80, 20);
    // Disabled, so the user cannot type here, and neither an edit nor a return signal of it is
    // connected below.
    m_cureValleyLineEdit->setEnabled(false);
    unitLabel(QStringLiteral("‰(-32768----32767)"), 100);

    label(QStringLiteral("Sampling time"), 10, 125, 110, 20, LabelStyle);
    m_cureSampingTimeLineEdit = new QLineEdit(p);
    place(m_cureSampingTimeLineEdit, 120, 125, 60, 20);
    m_cureSampingTimeLineEdit->setValidator(
        digitsValidator(QStringLiteral("[0-9]{1,5}"), m_cureSampingTimeLineEdit));
    unitLabel(QStringLiteral("ms(0----65535)"), 125);

    // From here on this window's eventFilter sees the events of both boxes before the boxes do.
    m_cure_WaveformChooseComboBox->installEventFilter(this);
    m_cure_Waveform_CycleChooseComboBox->installEventFilter(this);

    connect(m_cure_WaveformChooseQPushButton, &QPushButton::clicked, this,
        &OSC_MAIN::m_cure_WaveformChooseQPushButtonClicked);
    connect(m_cure_Waveform_CycleChooseQPushButton, &QPushButton::clicked, this,
        &OSC_MAIN::m_cure_Waveform_CycleChooseQPushButtonClicked);
    // Connected after the boxes are filled: adding the first item to an empty box makes it current
    // and emits currentIndexChanged, which would count as a change by the user.
    connect(m_cure_WaveformChooseComboBox,
        qOverload<const QString &>(&QComboBox::currentIndexChanged), this,
        &OSC_MAIN::m_cure_WaveformChooseCurrentIndexChanged);
    connect(m_cure_Waveform_CycleChooseComboBox,
        qOverload<const QString &>(&QComboBox::currentIndexChanged), this,
        &OSC_MAIN::m_cure_Waveform_CycleChooseCurrentIndexChanged);
    connect(m_cureSampingTimeLineEdit, &QLineEdit::textChanged, this,
        &OSC_MAIN::m_cureSampingTimeLineEditChange);
    connect(m_cureSampingTimeLineEdit, &QLineEdit::returnPressed, this,
        &OSC_MAIN::m_cureSampingTimeLineEditReturnPressed);
    connect(m_curePeakLineEdit, &QLineEdit::textChanged, this,
        &OSC_MAIN::m_curePeakLineEditValueChange);
    connect(m_curePeakLineEdit, &QLineEdit::returnPressed, this,
        &OSC_MAIN::m_curePeakLineEditReturnPressed);
    // The clicked signal comes from the user's click and not from setChecked(), so code that sets
    // this box does not send a command to the drive.
    connect(
        m_cureRecordCheckBox, &QCheckBox::clicked, this, &OSC_MAIN::m_cureRecordCheckBoxClicked);

    // Nothing counts as edited yet: Enter in the peak or sampling time field sends nothing until
    // its text has changed.
    m_cureSampingTimeEdited = m_curePeakEdited = false;
    m_cureWaveformChanged = m_cureCycleChanged = false;

    // ---- Channel set-up and run ----------------------------------------------
    QLabel *type = label(QStringLiteral("Channel type"), 448, 5, 90, 20, QString());
    type->adjustSize();
    label(QStringLiteral("Address(HEX)"), 680, 5, 90, 20, QString())->hide();
    m_readProgressCompanion = label(QStringLiteral("读取进度:"), 220, 5, 80, 20, QString());
    m_readProgressCompanion->hide();
    m_readProgressBar = new QProgressBar(p);
    place(m_readProgressBar, 300, 5, 90, 20);
    m_readProgressBar->hide();

    // The blank first entry shifts the list by one: signal n stands at combo index n + 1, so
    // "0:Speed" is index 1 and "9:position fdb" is index 10. Index 0 means no signal is chosen.
    const QStringList signalNames
        = { QString(), QStringLiteral("0:Speed"), QStringLiteral("1:Speed set"),
              QStringLiteral("2:Q axis current"), QStringLiteral("3:Q axis current set"),
              QStringLiteral("4:D axis current"), QStringLiteral("5:Electric angle"),
              QStringLiteral("6:acceleration"), QStringLiteral("7:position error"),
              QStringLiteral("8:position ref"), QStringLiteral("9:position fdb") };
    // Rows are 25 pixels apart: channels 0 to 3 stand at y 25, 50, 75 and 100, which leaves the
    // strip from y 125 to the buttons.
    for (int i = 0; i < 4; ++i) {
        QLabel *name = label(QStringLiteral("Vout%1:").arg(i), 310, 25 + 25 * i, 70, 20,
            QLatin1String(ChannelStyles[i]));
        name->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        channelSignalCombos[i] = new QComboBox(p);
        place(channelSignalCombos[i], 386, 25 + 25 * i, 170, 20);
        channelSignalCombos[i]->addItems(signalNames);
    }
    const QString addressTip = QStringLiteral(
        "Address input range: 0x1000 -- 0x139a, the curve is 32-bit data by default");
    // The label, address field and 16-bit box of Vout4 and Vout5 are created and connected but
    // start hidden. The address starts as 1000, and its validator takes one to four hex digits in
    // either case.
    for (int i = 0; i < 2; ++i) {
        label(QStringLiteral("Vout%1:").arg(4 + i), 560, 25 + 25 * i, 70, 20,
            QLatin1String(VoutStyles[i]))
            ->hide();
        voutAddressEdits[i] = new QLineEdit(QStringLiteral("1000"), p);
        place(voutAddressEdits[i], 640, 25 + 25 * i, 90, 20);
        voutAddressEdits[i]->setAlignment(Qt::AlignCenter);
        voutAddressEdits[i]->setValidator(
            digitsValidator(QStringLiteral("[0-9A-Fa-f]{1,4}"), voutAddressEdits[i]));
        voutAddressEdits[i]->setToolTip(addressTip);
        voutAddressEdits[i]->hide();
        vout16BitBoxes[i] = new QCheckBox(QStringLiteral("16bit"), p);
        place(vout16BitBoxes[i], 731, 25 + 25 * i, 80, 20);
        vout16BitBoxes[i]->setToolTip(
            QStringLiteral("Check the box to indicate that the address is 16 bit"));
        vout16BitBoxes[i]->hide();
    }
    connect(voutAddressEdits[0], &QLineEdit::returnPressed, this,
        &OSC_MAIN::m_vout4_QLineEditReturnPressed);
    connect(voutAddressEdits[1], &QLineEdit::returnPressed, this,
        &OSC_MAIN::m_vout5_QLineEditReturnPressed);
    connect(voutAddressEdits[0], &QLineEdit::textChanged, this,
        &OSC_MAIN::m_vout4_QLineEditEditValueChange);
    connect(voutAddressEdits[1], &QLineEdit::textChanged, this,
        &OSC_MAIN::m_vout5_QLineEditEditValueChange);
    connect(vout16BitBoxes[0], &QCheckBox::clicked, this, &OSC_MAIN::m_vout4_QCheckBox_click);
    connect(vout16BitBoxes[1], &QCheckBox::clicked, this, &OSC_MAIN::m_vout5_QCheckBox_click);
    createSerialChannelsNote(p);

    QFont bold = font();
    bold.setPointSize(13);
    bold.setBold(true);
    m_cureConfigOkButton = new QPushButton(QStringLiteral("Set channel"), p);
    place(m_cureConfigOkButton, 440, 125, 140, 30);
    m_readCureDataPushButton = new QPushButton(QStringLiteral("Read"), p);
    place(m_readCureDataPushButton, 275, 125, 160, 30);
    m_suspendButton = new QPushButton(QStringLiteral("Suspend"), p);
    place(m_suspendButton, 620, 125, 140, 30);
    for (QPushButton *b : { m_cureConfigOkButton, m_readCureDataPushButton, m_suspendButton })
        b->setFont(bold);
    connect(m_cureConfigOkButton, &QPushButton::clicked, this, &OSC_MAIN::m_cureConfigOkClicked);
    connect(
        m_readCureDataPushButton, &QPushButton::clicked, this, &OSC_MAIN::m_ReadCureDataClicked);
    connect(
        m_suspendButton, &QPushButton::clicked, this, &OSC_MAIN::m_cm_oscIsStopQPushButtonClicked);
}

// Flips the stored flag and makes the panel follow it. Asking isVisible() instead would give a
// different answer while the window itself is hidden, because a child then counts as not visible
// too.
void OSC_MAIN::m_cureButtonClick()
{
    m_curePanelShown = !m_curePanelShown;
    m_curePanel->setVisible(m_curePanelShown);
}

// ---- Sends ---------------------------------------------------------------------------

bool OSC_MAIN::curveTypeWord(quint16 *word)
{
    // The word comes from the hub's parameter table, not from a fresh read of the drive. Waveform
    // and cycle count share this register with bits 8-15, so without a known word a send would
    // overwrite the bits it does not mean to change; that is why a missing value ends in an error
    // and false, with `*word` untouched.
    MainWindow *h = hub();
    const std::optional<quint32> value = h
        ? paramcells::rowRegisterValue(
            h->modelOf(QStringLiteral("1254")), h->rowOf(QStringLiteral("1254")))
        : std::nullopt;
    if (!value) {
        dialogs::critical(this, QStringLiteral("error"),
            QStringLiteral("Parameter 1254 is not in the parameter table; nothing "
                           "was sent to the drive."));
        return false;
    }
    *word = quint16(*value);
    return true;
}

// Common path of the four curve settings: puts the new value into the table cell, queues the write
// and remembers what to do when it finishes. `status` is the number given to showScopeStatus on
// success, `field` the widget to set back on failure. Nothing here waits for the drive;
// onWriteFinished does the rest.
void OSC_MAIN::sendCurveValue(const QString &address, quint16 reg, const QString &text,
    quint32 registerValue, int status, QWidget *field)
{
    MainWindow *h = hub();
    QStandardItemModel *model = h->modelOf(address);
    // Column 2 of the parameter's row holds the value. Without a model or such a cell the send
    // stops before anything is changed or queued.
    QStandardItem *cell = model ? model->item(h->rowOf(address), 2) : nullptr;
    if (!cell) {
        dialogs::critical(this, QStringLiteral("error"),
            QStringLiteral("Parameter %1 is not in the parameter table; nothing was "
                           "sent to the drive.")
                .arg(address));
        return;
    }
    // Taken before the cell is changed, since it carries the old contents the queue needs to undo
    // a write that fails. Taken one line later it would hold the new value.
    const SingleWriteQueue::CellSnapshot before = SingleWriteQueue::snapshot(cell->index());
    paramcells::setRegisterValue(cell, text, registerValue);
    // The id says which write the drive acknowledged: the status text waits
    // for it, and a write that did not get through gives the field and the
    // cell their old values back.
    const int id
        = h->enqueueWrite(PendingWrite { 1, reg, std::int32_t(registerValue & 0xFFFF) }, before);
    // The entry is filed under the id the queue returned, the same id onWriteFinished is later
    // called with. Several sends can wait at once, each with its own status, field and address.
    m_pendingSends.insert(id, PendingSend { status, field, address });
}

// Ids that are not in the map belong to writes queued elsewhere and are ignored.
void OSC_MAIN::onWriteFinished(int id, bool acknowledged)
{
    const auto it = m_pendingSends.find(id);
    if (it == m_pendingSends.end())
        return;
    // Copied before the erase, which makes the iterator invalid. The entry goes whether the write
    // succeeded or not, so each id is handled once.
    const PendingSend send = it.value();
    m_pendingSends.erase(it);
    if (acknowledged)
        showScopeStatus(send.status);
    else
        restoreField(send);
}

void OSC_MAIN::restoreField(const PendingSend &send)
{
    MainWindow *h = hub();
    if (!h)
        return;
    // The write queue has restored the cell; the field follows it.
    const QString text = h->valueText(send.address);
    // The kind of widget decides how the table text goes back: a line edit takes it as it is, a
    // combo box needs the hex word taken apart first.
    if (auto *edit = qobject_cast<QLineEdit *>(send.field)) {
        // Without the blocker setText would run the field's change slot and mark it as edited, and
        // the next Enter would send the restored number.
        const QSignalBlocker block(edit);
        edit->setText(text);
    } else if (qobject_cast<QComboBox *>(send.field)) {
        // Both boxes show parts of the same word, so both are set whichever of them sent it.
        // "00A3" gives waveform index 3 and cycle index 9, the tenth item. A part outside the list
        // gives -1, and that box stays as it is. The blockers keep the changed flags from being
        // set.
        if (const std::optional<quint16> word = curvetest::parseWord(text)) {
            const QSignalBlocker a(m_cure_WaveformChooseComboBox);
            const QSignalBlocker b(m_cure_Waveform_CycleChooseComboBox);
            if (curvetest::waveformIndex(*word) >= 0)
                m_cure_WaveformChooseComboBox->setCurrentIndex(curvetest::waveformIndex(*word));
            if (curvetest::cycleIndex(*word) >= 0)
                m_cure_Waveform_CycleChooseComboBox->setCurrentIndex(curvetest::cycleIndex(*word));
        }
    }
}

// Changes only bits 0-3 of the word in the table. With "2:Triangular wave" chosen and 0x0030 in
// the table, the text before the colon gives 2, the new word is 0x0032 and the cell gets "0032".
void OSC_MAIN::sendWaveform()
{
    if (linkRefused())
        return;
    const QString text = m_cure_WaveformChooseComboBox->currentText();
    if (text.isEmpty()) {
        warn(this, QStringLiteral("当前内容为空，不能发送！"));
        return;
    }
    // Read anew for each send, so a cycle count sent a moment ago, already in the table cell, is
    // kept.
    quint16 word = 0;
    if (!curveTypeWord(&word))
        return;
    const quint16 next
        = curvetest::withWaveform(word, text.section(QLatin1Char(':'), 0, 0).toInt());
    sendCurveValue(QStringLiteral("1254"), 0x1254, curvetest::wordText(next), next, 1,
        m_cure_WaveformChooseComboBox);
}

// Counterpart of sendWaveform for bits 4-7. The item text is the count itself, not the index: "10"
// on a word of 0x0032 gives 0xA in bits 4-7 and so 0x00A2.
void OSC_MAIN::sendCycle()
{
    if (linkRefused())
        return;
    const QString text = m_cure_Waveform_CycleChooseComboBox->currentText();
    if (text.isEmpty()) {
        warn(this, QStringLiteral("当前内容为空，不能发送！"));
        return;
    }
    quint16 word = 0;
    if (!curveTypeWord(&word))
        return;
    const quint16 next = curvetest::withCycles(word, text.toInt());
    sendCurveValue(QStringLiteral("1254"), 0x1254, curvetest::wordText(next), next, 7,
        m_cure_Waveform_CycleChooseComboBox);
}

void OSC_MAIN::m_cure_WaveformChooseQPushButtonClicked()
{
    sendWaveform();
}

void OSC_MAIN::m_cure_Waveform_CycleChooseQPushButtonClicked()
{
    sendCycle();
}

void OSC_MAIN::m_cure_WaveformChooseCurrentIndexChanged(const QString &)
{
    m_cureWaveformChanged = true;
}

void OSC_MAIN::m_cure_Waveform_CycleChooseCurrentIndexChanged(const QString &)
{
    m_cureCycleChanged = true;
}

void OSC_MAIN::m_cureSampingTimeLineEditChange(const QString &)
{
    m_cureSampingTimeEdited = true;
}

// Returns the number to send, or nothing when the send is to be dropped; both limits are
// inclusive. The empty-text test comes before the edited test, so Enter in an empty field warns
// every time, while Enter in an unchanged field does nothing and says nothing.
std::optional<int> OSC_MAIN::editedNumber(QLineEdit *edit, bool &edited, int minimum, int maximum)
{
    // Enter sends the field only when the link answers, the field holds a
    // number in range and it was edited since the last send.
    if (linkRefused())
        return std::nullopt;
    const QString text = edit->text();
    if (text.isEmpty()) {
        warn(this, QStringLiteral("当前内容为空，不能发送！"));
        return std::nullopt;
    }
    if (!edited)
        return std::nullopt;
    // Cleared before the number is checked, so a refused number counts as dealt with: 70000 in the
    // sampling time field passes the five-digit validator, is warned about once, and a second
    // Enter does nothing until the text changes.
    edited = false;
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < minimum || v > maximum) {
        warn(this, QStringLiteral("该数值已超过范围！"));
        return std::nullopt;
    }
    return v;
}

// The table cell is handed the text as typed along with the parsed number, so the two describe the
// same value.
void OSC_MAIN::m_cureSampingTimeLineEditReturnPressed()
{
    const auto v = editedNumber(m_cureSampingTimeLineEdit, m_cureSampingTimeEdited, 1, 65534);
    if (v)
        sendCurveValue(QStringLiteral("1255"), 0x1255, m_cureSampingTimeLineEdit->text(),
            quint32(*v), 2, m_cureSampingTimeLineEdit);
}

// One pattern with a fixed length cannot serve both signs: "-32000" has six characters, "32000"
// five. After "-" is typed the pattern becomes a sign and up to five digits; when the field is
// emptied, either start is allowed again.
void OSC_MAIN::m_curePeakLineEditValueChange(const QString &text)
{
    m_curePeakEdited = true;
    // The sign decides what may follow: a leading "-" takes up to five
    // digits, a leading digit only digits; an empty field either again.
    QString pattern = QStringLiteral("[0-9]{1,5}");
    if (text.isEmpty())
        pattern = QStringLiteral("[0-9-]{1,5}");
    else if (text.startsWith(QLatin1Char('-')))
        pattern = QStringLiteral("[-][0-9]{1,5}");
    // The old validator is fetched first, because after setValidator the field no longer points to
    // it, and deleted last, when the field no longer uses it. Otherwise one validator would pile
    // up in the field with every change.
    const QValidator *old = m_curePeakLineEdit->validator();
    m_curePeakLineEdit->setValidator(digitsValidator(pattern, m_curePeakLineEdit));
    delete old;
}

void OSC_MAIN::m_curePeakLineEditReturnPressed()
{
    // -100 converts to 0xFFFFFF9C as a 32-bit value; the mask leaves 0xFF9C, which is 65436. The
    // table cell is given the same 16-bit value, next to the text "-100".
    const auto v = editedNumber(m_curePeakLineEdit, m_curePeakEdited, -32767, 32766);
    // Sent as 16-bit two's complement.
    if (v)
        sendCurveValue(QStringLiteral("1256"), 0x1256, m_curePeakLineEdit->text(),
            quint32(*v) & 0xFFFF, 3, m_curePeakLineEdit);
}

// Switches bit 15 of the software command word through the DI/DO dialog's own setter, and keeps
// that dialog's box for the bit in step with this one.
void OSC_MAIN::m_cureRecordCheckBoxClicked(bool checked)
{
    if (linkRefused()) {
        // The click has already flipped the box, so a refused link has to flip it back. The
        // blocker keeps the box's signals from reporting this as another change.
        const QSignalBlocker block(m_cureRecordCheckBox);
        m_cureRecordCheckBox->setChecked(!checked);
        return;
    }
    MainWindow1 *m = monitor();
    DixDoxConfigDialog *dialog = m ? m->dixDoxConfigDialog.get() : nullptr;
    if (!dialog)
        return;
    const QString style = checked ? dialog->activeStyle : dialog->plainStyle;
    m_cureRecordCheckBox->setStyleSheet(style);
    // value() gives a null pointer when the dialog has no box for bit 15; the command is sent all
    // the same.
    if (QCheckBox *box = dialog->commandBoxes.value(15)) {
        box->setChecked(checked);
        box->setStyleSheet(style);
    }
    // Only a positive id is remembered. Status 8 stands for switched on and 9 for switched off,
    // shown by onCommandFinished once the drive has acknowledged.
    const int id = dialog->setSoftwareCommandBit(checked, 15, QStringLiteral("100C"));
    if (id > 0)
        m_pendingCommands.insert(id, checked ? 8 : 9);
}

// Works like onWriteFinished, but on the map of commands: unknown ids are ignored, and the status
// is copied out before the erase invalidates the iterator.
void OSC_MAIN::onCommandFinished(int id, int, bool acknowledged)
{
    const auto it = m_pendingCommands.find(id);
    if (it == m_pendingCommands.end())
        return;
    const int status = it.value();
    m_pendingCommands.erase(it);
    if (acknowledged)
        showScopeStatus(status);
}

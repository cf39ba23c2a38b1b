// The lamp rows of the four drive words on the monitor (status word, Real
// Fault 1, Real Fault 2, Real State 2) and the live DI/DO states of the DI/DO
// dialog.
#include "monitor/mainwindow1.h"

#include "ui_mainwindow1.h"

#include "alarms/alarmmainwindow.h"
#include "app/mainmainwindow.h"
#include "drivefunctions/dixdoxconfigdialog.h"
#include "drivefunctions/operationmodedialog.h"
#include "jobs/blockdecoder.h"
#include "monitor/hubrules.h"
#include "monitor/statuslamps.h"
#include "hub/mainwindow.h"
#include "table/parametercells.h"
#include "drivefunctions/commandsourcedialogs.h"
#include "drivefunctions/dischargeform.h"
#include "drivefunctions/voltagedetectconfigdialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLCDNumber>
#include <QLabel>
#include <QPushButton>
#include <QStandardItem>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace
{

// Lamps and captions are kept in maps keyed by bit number: initStatusLamps fills them, partly from
// the form's own widgets and partly through buildLampColumn, and showStatusWord reads them to
// colour the bits of an incoming word. The DI/DO dialog may not exist yet when its states arrive.
// The refresh and enable methods then leave a note in m_diDoRefreshDue or m_diEnableShown, which
// diDoDialogBuilt uses up once the dialog is there. initStatusLamps has to run before the rest,
// since it also sets the dialog's factory.
void makeLamp(QPushButton *lamp, const char *icon)
{
    lamp->setFixedSize(16, 16);
    lamp->setFlat(true);
    lamp->setIcon(statuslamps::lampIcon(icon));
}

} // namespace

// Pads to four digits and turns the letters to upper case: 175 is shown as "00AF". A null display
// is skipped.
void statuslamps::showLcdWord(QLCDNumber *lcd, quint16 word)
{
    // As text: a number in hex mode drops the leading zeros ("42" for 0042).
    if (lcd)
        lcd->display(QStringLiteral("%1").arg(word, 4, 16, QLatin1Char('0')).toUpper());
}

namespace
{

void formatLcd(QLCDNumber *lcd)
{
    // Four digits hold the largest 16-bit word, FFFF.
    lcd->setDigitCount(4);
    lcd->setMode(QLCDNumber::Hex);
    lcd->setSegmentStyle(QLCDNumber::Flat);
    statuslamps::showLcdWord(lcd, 0);
}

// A lamp row built in code: one lamp and label per bit, the LCD below; the
// pairs without a name stay hidden.
void buildLampColumn(QWidget *box, QLCDNumber *lcd, const char *icon, const char *const names[16],
    QMap<int, QPushButton *> &lamps, QMap<int, QLabel *> &labels)
{
    // The layout goes into the box only at the end, and setLayout takes effect only if the box has
    // no layout yet.
    auto *column = new QVBoxLayout;
    column->setSpacing(0);
    column->setContentsMargins(4, 2, 4, 4);
    for (int bit = 0; bit < 16; ++bit) {
        auto *lamp = new QPushButton(box);
        auto *label = new QLabel(box);
        // Pairs without a name are entered too, so a lookup finds a widget for each of the 16
        // bits.
        lamps.insert(bit, lamp);
        labels.insert(bit, label);
        makeLamp(lamp, icon);
        lamp->setEnabled(false);
        auto *row = new QHBoxLayout;
        row->addWidget(lamp);
        row->addWidget(label);
        column->addLayout(row);
        if (names[bit]) {
            label->setText(QString::fromLatin1(names[bit]));
        } else {
            // Hidden explicitly, the pair stays hidden when the box is shown, and the layout gives
            // it no room, so the named rows close up.
            lamp->hide();
            label->hide();
        }
    }
    // From here on the layout places the LCD, whatever geometry it was given before.
    column->addWidget(lcd);
    box->setLayout(column);
}

// The word kept beside a cell's text, as four hex digits.
QString tableWordText(const MainWindow *hub, const QString &address)
{
    // The hub is used without a test, so the caller checks it for null first.
    return hubrules::registerWordText(
        paramcells::rowRegisterValue(hub->modelOf(address), hub->rowOf(address)));
}

} // namespace

// Order matters inside: the four lamp maps must be full before the tool-tip and caption-font loops
// near the end walk through them.
void MainWindow1::initStatusLamps()
{
    using namespace statuslamps;
    monitorTimer = new QTimer(this);
    monitorTimer->setInterval(100);
    connect(monitorTimer, &QTimer::timeout, this, &MainWindow1::set_time1);
    // Only prepared here; once started elsewhere, the timer calls set_time1 every 100 ms.
    monitorTimer->stop();

    for (QLabel *label : { ui->label_19, ui->label_44, ui->label_45, ui->label_46, ui->label_71 })
        label->setText(QStringLiteral("00"));

    // The leading :: names the class, because inside this window the plain name means the member.
    operationModeDialog = new ::operationModeDialog(this);
    // The DI/DO dialog is built when it is first opened (or a window reaches
    // for it); what the poll and the table told it before is shown then.
    dixDoxConfigDialog.setFactory(
        [this] {
            // The parent is chosen when the dialog is built, not now: the shell if there is one by
            // then, else this window. The cast gives both branches one pointer type.
            return new DixDoxConfigDialog(
                this, mainMainWindow ? static_cast<QWidget *>(mainMainWindow) : this);
        },
        [this](DixDoxConfigDialog *dialog) { diDoDialogBuilt(dialog); });

    for (QLCDNumber *lcd : { ui->stateNumberLcdNumber, ui->stateNumberLcdNumber_2,
             ui->stateNumberLcdNumber_3, ui->stateNumberLcdNumber_4 })
        formatLcd(lcd);
    ui->stateNumberLcdNumber->setGeometry(25, 295, 62, 31);
    ui->stateNumberLcdNumber_2->setGeometry(25, 295, 62, 31);
    ui->stateNumberLcdNumber_3->setGeometry(25, 120, 62, 31);
    ui->stateNumberLcdNumber_4->setGeometry(25, 120, 62, 31);

    ui->pushButton_39->setStyleSheet(
        QStringLiteral("background-color: rgb(0,0,255);color: rgb(255,255,255);"));

    // The place in the array is the bit number, and the button numbers do not follow it: bit 2 is
    // pushButton_23. Changing the order would light the wrong lamp.
    QPushButton *const fault1Lamps[16]
        = { ui->pushButton_18, ui->pushButton_32, ui->pushButton_23, ui->pushButton_31,
              ui->pushButton_28, ui->pushButton_24, ui->pushButton_29, ui->pushButton_27,
              ui->pushButton_25, ui->pushButton_26, ui->pushButton_30, ui->pushButton_33,
              ui->pushButton_34, ui->pushButton_41, ui->pushButton_42, ui->pushButton_43 };
    QLabel *const fault1Labels[16] = { ui->label_21, ui->label_22, ui->label_23, ui->label_24,
        ui->label_25, ui->label_26, ui->label_27, ui->label_28, ui->label_29, ui->label_30,
        ui->label_31, ui->label_32, ui->label_33, ui->label_40, ui->label_41, ui->label_42 };
    for (int bit = 0; bit < 16; ++bit) {
        faultWord1Lamps.insert(bit, fault1Lamps[bit]);
        faultWord1Labels.insert(bit, fault1Labels[bit]);
        fault1Labels[bit]->setText(QString::fromLatin1(realFault1Names[bit]));
        // Rows are 18 pixels apart for 16-pixel lamps. Bit 15 starts at y = 273 and ends at 289,
        // just above the LCD placed at 295.
        fault1Lamps[bit]->setGeometry(5, 18 * bit + 3, 16, 16);
        makeLamp(fault1Lamps[bit], redLamp);
    }
    ui->groupBox_7->setTitle(QStringLiteral("实时故障1"));
    ui->groupBox->setTitle(QStringLiteral("实时状态1"));

    buildLampColumn(ui->groupBox_12, ui->stateNumberLcdNumber_4, redLamp, realFault2Names,
        faultWord2Lamps, faultWord2Labels);

    // Indexed by bit like the fault lamps; the numbering jumps after bit 10, so bit 11 is
    // pushButton_22 and bit 12 is pushButton_17.
    QPushButton *const statusLamps[16]
        = { ui->pushButton_6, ui->pushButton_7, ui->pushButton_8, ui->pushButton_9,
              ui->pushButton_10, ui->pushButton_11, ui->pushButton_12, ui->pushButton_13,
              ui->pushButton_14, ui->pushButton_15, ui->pushButton_16, ui->pushButton_22,
              ui->pushButton_17, ui->pushButton_21, ui->pushButton_20, ui->pushButton_19 };
    QLabel *const statusLabels[16] = { ui->label_3, ui->label_4, ui->label_5, ui->label_6,
        ui->label_7, ui->label_8, ui->label_9, ui->label_10, ui->label_11, ui->label_12,
        ui->label_13, ui->label_14, ui->label_15, ui->label_16, ui->label_17, ui->label_18 };
    for (int bit = 0; bit < 16; ++bit) {
        statusWordLamps.insert(bit, statusLamps[bit]);
        statusWordLabels.insert(bit, statusLabels[bit]);
        statusLamps[bit]->setGeometry(2, 18 * bit + 3, 16, 16);
        // The red icon goes with the bit, not the button: another entry at place 10 would take
        // over the colour.
        makeLamp(statusLamps[bit], bit == 10 ? redLamp : greenLamp);
    }

    buildLampColumn(ui->groupBox_11, ui->stateNumberLcdNumber_3, greenLamp, realState2Names,
        stateWord2Lamps, stateWord2Labels);

    // Sixteen rows close together, so a whole word is seen at once; the
    // boxes of the second words are as wide as their names need.
    for (QGroupBox *box : { ui->groupBox, ui->groupBox_7 }) {
        // The cast gives null for a box without a layout or with another kind, and its spacing is
        // then left alone.
        if (auto *grid = qobject_cast<QGridLayout *>(box->layout())) {
            grid->setVerticalSpacing(0);
            grid->setContentsMargins(4, 2, 4, 4);
        }
    }
    for (QGroupBox *box : { ui->groupBox_11, ui->groupBox_12 })
        box->setMinimumSize(0, 0);
    // Each lamp and its caption say which signal they show.
    const struct {
        // Pointers to the members, so the loop reads the maps themselves and not copies.
        const QMap<int, QPushButton *> *lamps;
        const QMap<int, QLabel *> *labels;
        Word word;
    } words[4] = { { &statusWordLamps, &statusWordLabels, Word::Status },
        { &faultWord1Lamps, &faultWord1Labels, Word::Fault1 },
        { &faultWord2Lamps, &faultWord2Labels, Word::Fault2 },
        { &stateWord2Lamps, &stateWord2Labels, Word::State2 } };
    for (const auto &w : words) {
        for (int bit = 0; bit < 16; ++bit) {
            const QString tip = lampToolTip(w.word, bit);
            // value() with a null default adds no entry for a missing bit, as operator[] would on
            // a map that can be changed.
            if (QPushButton *lamp = w.lamps->value(bit, nullptr))
                lamp->setToolTip(tip);
            if (QLabel *label = w.labels->value(bit, nullptr))
                label->setToolTip(tip);
        }
    }

    // Captions a little smaller than the window's text: a row is as tall as
    // its lamp, and all four words fit beside the dials.
    for (const QMap<int, QLabel *> *labels :
        { &statusWordLabels, &faultWord1Labels, &faultWord2Labels, &stateWord2Labels }) {
        for (QLabel *label : *labels) {
            // Starting from the label's own font keeps its family and weight; only the size
            // changes.
            QFont captionFont = label->font();
            captionFont.setPointSize(8);
            label->setFont(captionFont);
        }
    }

    for (int bit = 0; bit < 16; ++bit)
        statusLabels[bit]->setText(QString::fromLatin1(statusWordNames[bit]));

    const char *const channels[10] = { "0:Speed", "1:Speed set", "2:Q axis current",
        "3:Q axis current set", "4:D axis current", "5:Electric angle", "6:acceleration",
        "7:position error", "8:position ref", "9:position fdb" };
    // The keys are the digits as text and match the number that opens each name: "5" finds
    // "5:Electric angle".
    for (int i = 0; i < 10; ++i)
        scopeChannelNames.insert(QString::number(i), QString::fromLatin1(channels[i]));
}

// Kind 0 is the second state word and kind 1 the second fault word; another kind changes no
// display. The third argument is ignored.
void MainWindow1::showStatusWord(int kind, const QString &word, const QString &)
{
    using namespace statuslamps;
    const quint16 value = blockdecoder::hexWord(word);
    if (kind == 0) {
        statuslamps::showLcdWord(ui->stateNumberLcdNumber_3, value);
        for (int bit = 0; bit < 16; ++bit) {
            // Tests one bit at a time: for the word 0041 bits 0 and 6 are set, and the other
            // fourteen lamps are told they are off.
            const bool set = value & (1u << bit);
            setLamp(stateWord2Lamps.value(bit, nullptr), set);
            // Bit 0 drives the discharge display as well as its lamp, which is why this word has
            // its own loop instead of a showWord call.
            if (bit == 0)
                showDischargeState(QString(), set ? 1 : 0);
            setLabelStyle(stateWord2Labels.value(bit, nullptr), set ? greenText : blackText);
        }
    } else if (kind == 1) {
        statuslamps::showLcdWord(ui->stateNumberLcdNumber_4, value);
        // The alarm window gets the text as it came, not the parsed value. Without a shell or
        // alarm window this step is left out and the lamps below are still updated.
        if (mainMainWindow && mainMainWindow->alarmWindow)
            mainMainWindow->alarmWindow->showFaultLamps(word, 3);
        showWord(faultWord2Lamps, faultWord2Labels, value, [](int) { return redText; });
    }
}

void MainWindow1::refreshDiDoStates()
{
    // peek() gives null as long as the dialog is not built, so a poll that arrives early does not
    // need one.
    DixDoxConfigDialog *dialog = dixDoxConfigDialog.peek();
    if (!dialog) {
        // Both come from the table: the dialog shows them when it is built.
        m_diDoRefreshDue = true;
        return;
    }
    dialog->showRealIoStatus();
    refreshDiDoCommandState();
}

void MainWindow1::refreshDiDoCommandState()
{
    DixDoxConfigDialog *dialog = dixDoxConfigDialog.peek();
    if (!dialog) {
        // The same flag as for a full refresh, so a missed command state is made up for by
        // refreshing both parts. It counts nothing: many missed calls lead to one refresh.
        m_diDoRefreshDue = true;
        return;
    }
    // The words kept beside the cells' texts: a description or an empty
    // cell never shifts or garbles the digits.
    if (paraTableWindow)
        dialog->showDiDoCommandState(tableWordText(paraTableWindow, QStringLiteral("100B"))
                                     + tableWordText(paraTableWindow, QStringLiteral("100C")));
}

// Before the dialog exists only the latest state is kept: true followed by false leaves false. An
// empty m_diEnableShown means that no state has come yet, which differs from false.
void MainWindow1::showDiEnable(bool active)
{
    if (DixDoxConfigDialog *dialog = dixDoxConfigDialog.peek())
        dialog->showDiEnableActive(active);
    else
        m_diEnableShown = active;
}

// Called by the dialog's holder after building. The holder must already give the dialog out
// through peek(), because refreshDiDoStates asks for it there and would otherwise just set the
// flag again.
void MainWindow1::diDoDialogBuilt(DixDoxConfigDialog *dialog)
{
    connect(dialog, &DixDoxConfigDialog::emitSignal_DI_DO, this, &MainWindow1::recSignal_DI_DO);
    // Carries the words that on_pushButton_36_clicked emits; the connection has to stand before
    // that signal is sent, or the new dialog would miss them.
    connect(this, &MainWindow1::emitSignal_to_dixDoxConfig, dialog,
        &DixDoxConfigDialog::recSignal_to_dixDoxConfig);
    if (mainMainWindow)
        mainMainWindow->adoptToolWindow(DiDoConfigIndex, dialog);
    // Reads the flag and clears it in one step, so the kept refresh runs once.
    if (std::exchange(m_diDoRefreshDue, false))
        refreshDiDoStates();
    // The test comes before the dereference, so the optional holds a value there; the exchange
    // then leaves it empty.
    if (m_diEnableShown)
        dialog->showDiEnableActive(*std::exchange(m_diEnableShown, std::nullopt));
}

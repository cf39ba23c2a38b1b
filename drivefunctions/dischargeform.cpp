/*
 * Shows the drive's discharge settings from the hub's parameter table and writes them back as one
 * sequence. Loading and writing use the same six addresses, so a change to one mapping must be
 * made in the other. Two timers run independently: the refresh timer keeps telling the hub that
 * the form is shown until it is stopped by mode 0 or by closing, and the busy timer ends the short
 * animation that follows an accepted press.
 */
#include "drivefunctions/dischargeform.h"

#include "app/ttkgiflabelwidget.h"
#include "drivefunctions/tablenumbers.h"
#include "hub/mainwindow.h"
#include "hub/writesequence.h"
#include "ui_dischargeform.h"

#include <QCloseEvent>
#include <algorithm>
#include <QGroupBox>
#include <QSpinBox>
#include <QTimer>

namespace {

// Tooltip lines are joined by a line feed and a run of spaces so that the
// continuation lines line up under the first in the tooltip's font.
QString tipLines(const QStringList &lines, int indent)
{
    // The separator stands only between lines, so the first gets no indent; an indent of 29 puts
    // 29 spaces before each later one.
    return lines.join(QLatin1Char('\n') + QString(indent, QLatin1Char(' ')));
}

} // namespace

DischargeForm::DischargeForm(MainWindow *owner) : QWidget(owner), mainWindow(owner)
{
    ui = new Ui::DischargeForm;
    ui->setupUi(this);

    // A repeating timer, left stopped until controlDischargeView(1) starts it.
    refreshTimer = new QTimer(this);
    refreshTimer->setInterval(100);
    connect(refreshTimer, &QTimer::timeout, this, &DischargeForm::set_time1);
    refreshTimer->stop();

    createBusyAnimation();

    ui->spinBox->setToolTip(tipLines(
        {QStringLiteral("It is detected that the current bus voltage is higher than the discharge "
                        "voltage, if the \"open discharge mark\" is 1"),
         QStringLiteral("The software will immediately open the drain"),
         QStringLiteral("The discharge voltage must be higher than 28V"),
         QStringLiteral("The discharge voltage must be 1.25 times higher than the rated supply "
                        "voltage")},
        29));
    // In milliseconds: the long texts stay up for 50 seconds.
    ui->spinBox->setToolTipDuration(50000);
    ui->groupBox->setStyleSheet(QStringLiteral("color:rgb(255, 0, 0);"));
    ui->spinBox_2->setToolTip(tipLines(
        {QStringLiteral("Set the rated supply voltage, and the discharge voltage must be higher "
                        "than the rated supply voltage"),
         QStringLiteral("(internal mandatory restrictions)")},
        31));
    ui->spinBox_2->setToolTipDuration(50000);
    ui->spinBox_3->setToolTip(tipLines(
        {QStringLiteral("If it is currently discharging, when it is detected that the bus voltage "
                        "is lower than the discharging voltage, \"discharging back to differential "
                        "voltage\", the discharging function will be closed"),
         QStringLiteral("(internal mandatory restrictions)")},
        31));
    ui->spinBox_3->setToolTipDuration(50000);
    ui->spinBox_4->setToolTip(tipLines(
        {QStringLiteral("The longest time allowed to enter into discharge state (to prevent "
                        "long-term discharge)"),
         QStringLiteral("Range: 1-2000 seconds"), QStringLiteral("Unit: sec.")},
        31));
    ui->spinBox_4->setToolTipDuration(50000);
    ui->spinBox_5->setToolTip(tipLines(
        {QStringLiteral("There must be a time interval between each 2 times of discharge to close "
                        "the discharge (limit too frequent discharge)"),
         QStringLiteral("Range: 1-2000 seconds"), QStringLiteral("Unit: sec.")},
        31));
    ui->spinBox_5->setToolTipDuration(50000);

    ui->textEdit->hide();
    // The item order is relied on elsewhere: loading and writing both take index 0 as open (mark
    // 1) and index 1 as closed (mark 0).
    ui->comboBox->clear();
    ui->comboBox->addItem(QStringLiteral("Open discharge"));
    ui->comboBox->addItem(QStringLiteral("Close discharge"));
    ui->groupBox->setTitle(QStringLiteral("Discharge voltage (unit:V)"));
    ui->groupBox_2->setTitle(QStringLiteral("Rated working voltage(unit:V)"));
    ui->groupBox_3->setTitle(QStringLiteral("Discharge return differential voltage(unit:V)"));
    ui->groupBox_4->setTitle(QStringLiteral("Discharge duration(in seconds)"));
    ui->groupBox_5->setTitle(QStringLiteral("Drain cooling time(in seconds)"));
    ui->pushButton->setText(QStringLiteral("Write configuration"));
    setWindowTitle(QStringLiteral("Discharge configuration"));
    // Sizes are taken only after all texts are set, because fitToTexts measures the titles and
    // uses the button's final width.
    ui->comboBox->resize(ui->comboBox->sizeHint());
    ui->pushButton->resize(ui->pushButton->sizeHint());
    fitToTexts();

    writes = new WriteSequence(mainWindow, this);
}

void DischargeForm::fitToTexts()
{
    // The form's pixel places are kept where the English titles fit; a
    // column is widened (and the right one moved over) only as far as its
    // longest title needs, so every text stays whole in any font.
    const auto need = [](QGroupBox *box) {
        // Leaves 24 pixels beyond the title: a 200 pixel box with a 190 pixel title needs 214. A
        // box is never made narrower.
        return qMax(box->width(), box->fontMetrics().horizontalAdvance(box->title()) + 24);
    };
    const int left = std::max({need(ui->groupBox), need(ui->groupBox_2), need(ui->groupBox_3)});
    const int right = qMax(need(ui->groupBox_4), need(ui->groupBox_5));
    for (QGroupBox *box : {ui->groupBox, ui->groupBox_2, ui->groupBox_3})
        box->resize(left, box->height());
    // The right column stays at 240 until the left one outgrows it: a left width of 220 keeps 240,
    // one of 250 moves it to 259.
    const int rightX = qMax(240, left + 9);
    for (QGroupBox *box : {ui->groupBox_4, ui->groupBox_5}) {
        box->move(rightX, box->y());
        box->resize(right, box->height());
    }
    // Centred under the right column: with rightX 240, a column of 230 and a button of 110, x is
    // 300.
    ui->pushButton->move(rightX + (right - ui->pushButton->width()) / 2, 150);
    // The button's right edge is checked too, since a button wider than the column sticks out on
    // both sides. With rightX 259 and right 240 the form becomes 508 wide.
    const int width = qMax(490, qMax(rightX + right, ui->pushButton->x() + ui->pushButton->width()) + 9);
    setFixedSize(width, 195);
}

DischargeForm::~DischargeForm()
{
    delete ui;
}

// The animation label must exist before the closing setBusyAnimation call, which hides it and
// stops its gif. The interval set here is replaced at each start.
void DischargeForm::createBusyAnimation()
{
    busyTimer = new QTimer(this);
    busyTimer->setInterval(100);
    busyTimer->stop();
    connect(busyTimer, &QTimer::timeout, this, &DischargeForm::set_timer2);
    busyAnimation = new TTKGifLabelWidget(cicle_blue, this);
    busyAnimation->setGifKind(cicle_blue);
    busyAnimation->move(170, 50);
    // Keeps the animation drawn above the group boxes it overlaps.
    busyAnimation->raise();
    setBusyAnimation(0, 0);
}

// Any value of on other than 1 switches the animation off, and ms then has no effect.
void DischargeForm::setBusyAnimation(int on, int ms)
{
    if (on == 1) {
        startBusyAnimation(ms);
        return;
    }
    busyAnimation->hide();
    busyAnimation->stopGif();
}

// Starting a timer that already runs restarts it, so a new call during the animation gives it the
// full ms again.
void DischargeForm::startBusyAnimation(int ms)
{
    busyAnimation->show();
    busyAnimation->startGif();
    busyTimer->setInterval(ms);
    busyTimer->start();
}

// The busy timer repeats by default; stopping it here makes each start end after one timeout.
void DischargeForm::set_timer2()
{
    busyTimer->stop();
    setBusyAnimation(0, 0);
}

void DischargeForm::startDischargeRefresh()
{
    refreshTimer->start();
}

// Runs every 100 ms while refreshing. The restart counts the next interval from this tick, and the
// hub is told again that the form is shown.
void DischargeForm::set_time1()
{
    startDischargeRefresh();
    mainWindow->setToolWindowShown(1, this);
}

// Mode 0 stops the refresh, 1 starts it, and 2 tells the hub once without touching the timer.
// Other values do nothing.
void DischargeForm::controlDischargeView(int mode)
{
    if (mode == 0)
        refreshTimer->stop();
    else if (mode == 1)
        startDischargeRefresh();
    else if (mode == 2)
        mainWindow->setToolWindowShown(1, this);
}

// Fills the controls from the hub's table and sends nothing to the drive itself.
void DischargeForm::loadDischargeSettings(int)
{
    // A missing row leaves its control alone; the write names it.
    if (mainWindow->rowOf(QStringLiteral("12BD")) >= 0) {
        // An empty or non-numeric mark reads as 0: discharging stays closed.
        const int mark = tablenumbers::low16OfDecimal(mainWindow->valueText(QStringLiteral("12BD")))
                                 .value_or(0);
        ui->comboBox->setCurrentIndex(mark != 0 ? 0 : 1);
    }
    // Pairs each address with its spin box; on_pushButton_clicked must keep the same pairs, or a
    // value would be loaded from one register and written to another.
    const struct {
        const char *address;
        QSpinBox *box;
    } boxes[] = {{"12B2", ui->spinBox},   {"12B3", ui->spinBox_2}, {"12BA", ui->spinBox_3},
                 {"12BB", ui->spinBox_4}, {"12BC", ui->spinBox_5}};
    for (const auto &b : boxes) {
        const QString address = QString::fromLatin1(b.address);
        // Skips this box only; the remaining rows are still loaded. A number outside a box's range
        // is shown as the nearest limit, as QSpinBox does.
        if (mainWindow->rowOf(address) < 0)
            continue;
        // A cell that is not a number leaves the box as it was: writing its
        // minimum back would change the drive unasked.
        if (const auto n = tablenumbers::low16OfDecimal(mainWindow->valueText(address)))
            b.box->setValue(*n);
    }
}

// The list is cleared only once no sequence is running, so a second press cannot empty one that is
// still being sent.
void DischargeForm::on_pushButton_clicked()
{
    if (mainWindow->linkGate(this) != 0)
        return;
    if (writes->isRunning())
        return;
    writes->clear();
    writes->addWrite(QStringLiteral("12B3"), QString::number(ui->spinBox_2->value()));
    writes->addWrite(QStringLiteral("12BA"), QString::number(ui->spinBox_3->value()));
    writes->addWrite(QStringLiteral("12BB"), QString::number(ui->spinBox_4->value()));
    writes->addWrite(QStringLiteral("12BC"), QString::number(ui->spinBox_5->value()));
    writes->addWrite(QStringLiteral("12BD"),
                     ui->comboBox->currentIndex() == 0 ? QStringLiteral("1") : QStringLiteral("0"));
    // The discharge voltage goes last, after the rated voltage in 12B3 that its tooltip says it
    // must exceed.
    writes->addWrite(QStringLiteral("12B2"), QString::number(ui->spinBox->value()));
    // A sequence that does not start shows no animation.
    if (!writes->start())
        return;
    // The animation claims nothing about the outcome: it only shows that the
    // press was taken.
    startBusyAnimation(500);
}

// Ignoring the event keeps Qt from closing the widget; the hub is told to take it off view
// instead, and the form with its controls stays in place for the next showing.
void DischargeForm::closeEvent(QCloseEvent *event)
{
    event->ignore();
    mainWindow->setToolWindowShown(0, this);
    // Without this the next tick, at most 100 ms later, would tell the hub to show the form again.
    refreshTimer->stop();
}

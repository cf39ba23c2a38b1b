// The oscilloscope window: construction, side panel, channel set-up, Read /
// Stop, Suspend / Continue, gains, sampling time, axis limits, drawing and
// the title status. The curve-test panel is in osc_curvetest.cpp.
#include "scope/osc_main.h"

#include "app/dialogseam.h"
#include "app/mainmainwindow.h"
#include "linkwindows/canconfigdialog.h"
#include "monitor/mainwindow1.h"
#include "hub/mainwindow.h"
#include "table/parametercells.h"
#include "jobs/scopesamples.h"
#include "jobs/scopesampling.h"
#include "scope/osc_fftwmainwindow.h"
#include "scope/plot.h"
#include "scope/scopeseries.h"

#include <qwt_picker_machine.h>
#include <qwt_plot_picker.h>

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace
{

// Entry i styles the name label of channel i+1. Entries 1 to 5 name the same colours as the curve
// table in scope/plot.cpp, so a label also tells which curve is its channel; change both tables
// together.
const char *const ChannelStyles[6] = {
    "background-color: rgb(0,0,0);color: rgb(255,255,255);",
    "background-color: Yellow;",
    "background-color: Fuchsia;",
    "background-color: PaleTurquoise;",
    "background-color: Cornsilk;",
    "background-color: HotPink;",
};

// Parameter table rows of the signal choices for channels 1 to 4. The position counts: entry i
// belongs to combo i and to set-up step i, and the first two rows are also what showLinkChannels
// reads on the serial line.
const char *const ChannelParameters[4] = { "1248", "124A", "124C", "124E" };
// Rows of the two address channels, 5 and 6; they take set-up steps 4 and 5.
const char *const WatchedParameters[2] = { "1250", "1251" };

// Replots asked for within this time make one.
constexpr int ReplotCoalesceMs = 15;

// Spaces between the window name and the status text in the title.
constexpr int TitleBlanks = 38;

} // namespace

// The parent decides how much works: with a MainMainWindow the hub and monitor can be reached,
// with any other parent (or none) the cast gives null and every step that needs them is skipped.
// The plot has to come before the picker, which sits on its canvas.
OSC_MAIN::OSC_MAIN(QWidget *parent)
    : QMainWindow(parent), m_mainMainWindow(qobject_cast<MainMainWindow *>(parent))
{
    // The style sheet below selects by this name, so the two must change together.
    setObjectName(QStringLiteral("OSC_MAIN"));
    resize(800, 620);
    // Only the window itself: a bare rule would give every child widget the
    // window's background image.
    setStyleSheet(QStringLiteral("#OSC_MAIN { border-image: url(:/images1/backgroud1.png); }"));
    setWindowTitle(QStringLiteral("Oscilloscope"));
    // The window filters its own events too; that is how eventFilter gets to see Escape.
    installEventFilter(this);

    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("scopeCentral"));
    m_plot = new Plot(central, Plot::ScopeKind);
    connect(m_plot, &Plot::channelsRedrawRequested, this, &OSC_MAIN::redrawScopeChannels);
    // The plot is built without curves; applying the default settings adds them, and
    // drawScopeChannel needs them.
    updatePlot();

    m_picker = new QwtPlotPicker(QwtPlot::xBottom, QwtPlot::yLeft, QwtPicker::CrossRubberBand,
        QwtPicker::AlwaysOn, m_plot->canvas());
    m_picker->setStateMachine(new QwtPickerDragPointMachine);
    m_picker->setRubberBandPen(QColor(Qt::green));
    m_picker->setTrackerPen(QColor(Qt::white));
    connect(m_picker, qOverload<const QPoint &>(&QwtPicker::moved), this, &OSC_MAIN::moved);

    auto *side = new QWidget(central);
    buildSidePanel(side);
    // The shared values start as the widgets and the plot do: gain 1 as in the gain boxes, and
    // 1000 samples as in the X upper box and the plot's 0 to 1000 scale.
    if (MainWindow *h = hub()) {
        for (double &gain : h->scopeGain)
            gain = 1.0;
        h->scopeSweepLength = 1000;
        h->scopeSampleCount = 0;
    }

    // Tight margins: with the set-up panel open the window's 620 pixels
    // hold plot, side panel, button and the panel's fixed 160.
    auto *outer = new QVBoxLayout(central);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->setSpacing(3);
    auto *top = new QHBoxLayout;
    top->addWidget(m_plot, 10);
    top->addWidget(side);
    outer->addLayout(top);

    m_cureButton = new QPushButton(QStringLiteral("Curve setting"), central);
    m_cureButton->setStyleSheet(QStringLiteral("background-color: rgb(225,225,225);"));
    m_cureButton->setCursor(Qt::PointingHandCursor);
    connect(m_cureButton, &QPushButton::clicked, this, &OSC_MAIN::m_cureButtonClick);
    outer->addWidget(m_cureButton);

    // Has to run before m_curePanel goes into the layout. The channel combos and address fields
    // belong to this panel as well, and isChannelSelected uses them without a null check.
    createCurveTestPanel();
    outer->addWidget(m_curePanel);
    m_curePanel->hide();
    setCentralWidget(central);

    m_paused = false;
    if (MainWindow1 *m = monitor())
        m->scopePaused = false;
    // A repeating timer, but setTimer2 stops it at its first tick, so a status text is taken back
    // once.
    m_titleTimer = new QTimer(this);
    m_titleTimer->setInterval(1000);
    connect(m_titleTimer, &QTimer::timeout, this, &OSC_MAIN::setTimer2);
    m_replotTimer = new QTimer(this);
    m_replotTimer->setSingleShot(true);
    m_replotTimer->setInterval(ReplotCoalesceMs);
    // The visibility is tested when the timer fires, not when the replot is asked for. A replot
    // due while the window is hidden is only noted, and showEvent makes it up.
    connect(m_replotTimer, &QTimer::timeout, this, [this] {
        if (isVisible()) {
            ++m_replotsDone;
            m_plot->replot();
        } else {
            m_replotWhenShown = true;
        }
    });

    // The replies to queued writes, commands and channel set-ups come back through these signals.
    // They are connected once, here, so the hub has to exist by the time the window is built.
    if (MainWindow *h = hub()) {
        connect(h->writeQueue, &SingleWriteQueue::writeFinished, this, &OSC_MAIN::onWriteFinished);
        connect(h->commandQueue, &JobQueue::finished, this, &OSC_MAIN::onCommandFinished);
        connect(h->scopeSampling, &ScopeSampling::setupFinished, this, &OSC_MAIN::onSetupFinished);
    }

    // Narrows the first gain box only. It has to follow buildSidePanel, which creates the box and
    // gives all six the range 0 to 100000; the value 1 lies in both ranges.
    gainSpinBoxes[0]->setRange(0.01, 1000);
    setWindowIcon(QIcon(QStringLiteral("://images2/示波器1.png")));
    hide();
}

OSC_MAIN::~OSC_MAIN() = default;

MainWindow1 *OSC_MAIN::monitor() const
{
    return m_mainMainWindow ? m_mainMainWindow->mainWindow1 : nullptr;
}

// Looked up on each call through shell, monitor and hub. A null at any link gives null, so callers
// have to test the result.
MainWindow *OSC_MAIN::hub() const
{
    MainWindow1 *m = monitor();
    return m ? m->paraTableWindow : nullptr;
}

// Creates the widgets top to bottom and connects them to their slots. It reads nothing from the
// hub; the starting values set here have to agree with those the constructor gives the hub.
void OSC_MAIN::buildSidePanel(QWidget *panel)
{
    panel->setObjectName(QStringLiteral("scopeSidePanel"));
    panel->setStyleSheet(QStringLiteral("background-color: rgb(248,248,255);"));
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(6, 4, 6, 4);
    column->setSpacing(3);

    // This button and the spectrum button are connected but hidden, so they take no room in the
    // column.
    m_canConfigButton = new QPushButton(QStringLiteral("CAN通讯配置"), panel);
    m_canConfigButton->hide();
    connect(m_canConfigButton, &QPushButton::clicked, this,
        &OSC_MAIN::m_can_configl_QPushButtonClicked);
    m_spectrumButton = new QPushButton(QStringLiteral("频谱分析"), panel);
    m_spectrumButton->hide();
    connect(m_spectrumButton, &QPushButton::clicked, this,
        &OSC_MAIN::m_OSC_FFTWMainWindow_QPushButtonClicked);
    column->addWidget(m_canConfigButton);
    column->addWidget(m_spectrumButton);

    auto *header = new QHBoxLayout;
    header->addWidget(new QLabel(QStringLiteral("Channel name  "), panel));
    header->addWidget(new QLabel(QStringLiteral("Gain"), panel));
    column->addLayout(header);
    for (int i = 0; i < 6; ++i) {
        auto *row = new QHBoxLayout;
        channelNameLabels[i] = new QLabel(QStringLiteral("Vout%1").arg(i), panel);
        channelNameLabels[i]->setAlignment(Qt::AlignCenter);
        channelNameLabels[i]->setStyleSheet(QLatin1String(ChannelStyles[i]));
        gainSpinBoxes[i] = new QDoubleSpinBox(panel);
        // Needed for the 0.001 step: the box rounds its value to its decimals, and with Qt's
        // default of two a step from 1 to 1.001 would fall back to 1.00.
        gainSpinBoxes[i]->setDecimals(3);
        gainSpinBoxes[i]->setSingleStep(0.001);
        gainSpinBoxes[i]->setRange(0, 100000);
        gainSpinBoxes[i]->setValue(1);
        gainSpinBoxes[i]->setAlignment(Qt::AlignCenter);
        row->addWidget(channelNameLabels[i]);
        row->addWidget(gainSpinBoxes[i]);
        column->addLayout(row);
        // The last two rows are hidden but still created, so loops over all six gain boxes need no
        // null check. Their gains stay at 1 unless code changes them.
        if (i >= 4) {
            channelNameLabels[i]->hide();
            gainSpinBoxes[i]->hide();
        }
    }
    m_configFactorButton = new QPushButton(QStringLiteral("Set gain"), panel);
    connect(m_configFactorButton, &QPushButton::clicked, this, &OSC_MAIN::m_configFactorClicked);
    column->addWidget(m_configFactorButton);

    auto *timeLabel = new QLabel(QStringLiteral("Sampling time(ms)"), panel);
    timeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_oscChannelCollectTimeSpinBox = new QDoubleSpinBox(panel);
    m_oscChannelCollectTimeSpinBox->setDecimals(0);
    m_oscChannelCollectTimeSpinBox->setSingleStep(1);
    m_oscChannelCollectTimeSpinBox->setRange(1, 1000);
    m_oscChannelCollectTimeSpinBox->setValue(1);
    m_oscChannelCollectTimeSpinBox->setAlignment(Qt::AlignCenter);
    // Connected after the starting value is set, so building the panel touches neither the axis
    // title nor the scope timer.
    connect(m_oscChannelCollectTimeSpinBox, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
        &OSC_MAIN::m_oscChannelCollectTimeSpinBox_valueChanged);
    auto *timeRow = new QHBoxLayout;
    timeRow->addWidget(timeLabel);
    timeRow->addWidget(m_oscChannelCollectTimeSpinBox);
    column->addLayout(timeRow);
    column->addStretch(10);

    column->addWidget(new QLabel(QStringLiteral("Set coordinates:"), panel));
    auto *limits = new QHBoxLayout;
    auto *blank = new QLabel(panel);
    blank->setFixedWidth(55);
    limits->addWidget(blank);
    limits->addWidget(new QLabel(QStringLiteral("Lower limit"), panel));
    limits->addWidget(new QLabel(QStringLiteral("Upper limit"), panel));
    column->addLayout(limits);

    // The range goes in before the value: a new QSpinBox holds 0 to 99, and starting values such
    // as 1000 or -3000 would be clamped to it.
    auto spin = [panel](int low, int high, int value) {
        auto *box = new QSpinBox(panel);
        box->setRange(low, high);
        box->setValue(value);
        return box;
    };
    // The four starting limits equal the scales the Plot constructor sets, so the boxes show what
    // is drawn before the first "Set".
    m_xLowerSpinBox = spin(-100000, 100000, 0);
    m_xUpperSpinBox = spin(-100000, 100000, 1000);
    // 2100000000 stays below 2147483647, the largest 32-bit int the box can hold.
    m_yLowerSpinBox = spin(-2100000000, 2100000000, -3000);
    m_yUpperSpinBox = spin(-2100000000, 2100000000, 3000);
    auto axisRow = [&](const QString &text, QSpinBox *lower, QSpinBox *upper) {
        auto *row = new QHBoxLayout;
        auto *label = new QLabel(text, panel);
        // 55 pixels were measured for another font; never narrower than the text.
        label->setFixedWidth(std::max(55, label->sizeHint().width()));
        row->addWidget(label);
        row->addWidget(lower);
        row->addWidget(upper);
        column->addLayout(row);
    };
    axisRow(QStringLiteral("X axis:"), m_xLowerSpinBox, m_xUpperSpinBox);
    axisRow(QStringLiteral("Y axis:"), m_yLowerSpinBox, m_yUpperSpinBox);

    const QString buttonStyle = QStringLiteral("background-color: rgb(225,225,225);");
    m_SurePushButton = new QPushButton(QStringLiteral("Set"), panel);
    m_SurePushButton->setStyleSheet(buttonStyle);
    connect(m_SurePushButton, &QPushButton::clicked, this, &OSC_MAIN::m_SurePushButtonClicked);
    m_clearScreenButton = new QPushButton(QStringLiteral("Empty screen"), panel);
    m_clearScreenButton->setStyleSheet(buttonStyle);
    connect(
        m_clearScreenButton, &QPushButton::clicked, this, &OSC_MAIN::m_clearScreenButtonClicked);
    column->addWidget(m_SurePushButton);
    column->addWidget(m_clearScreenButton);
    column->addStretch(5);
}

// ---- Drawing --------------------------------------------------------------------

void OSC_MAIN::updatePlot()
{
    m_plot->applySettings(Settings());
}

// Channels count from 1, curves from 0: channel 5 goes into curve 4. Without a monitor, samples or
// curve nothing changes.
void OSC_MAIN::drawScopeChannel(int channel)
{
    if (channel < 1 || channel > 6)
        return;
    Curve *curve = m_plot->curve(channel - 1);
    MainWindow1 *m = monitor();
    const ScopeChannel *samples = m ? m->scopeSamples.channel(channel) : nullptr;
    if (!curve || !samples)
        return;
    // An unselected channel gets an empty series instead of being skipped; otherwise its last
    // sweep would stay on the plot. The curve takes ownership of the series and deletes the one
    // before, so a new object on each call does not pile up.
    if (!isChannelSelected(channel)) {
        curve->setData(new SharedSeriesData(QVector<double>(), QVector<double>()));
        return;
    }
    // The curve shares the sweep's vectors (no copy); they are drawn newest
    // first, as the samples stand.
    curve->setData(new SharedSeriesData(
        samples->xValues(), samples->yOldestFirst(), SharedSeriesData::YOrder::Reversed));
    // Only reached for a selected channel 1, because an unselected one has returned above; the
    // spectrum then keeps its last contents.
    if (channel == 1 && m_mainMainWindow && m_mainMainWindow->fftWindow) {
        // Recomputed also while the spectrum view is hidden.
        m_mainMainWindow->fftWindow->updateSpectrum(1);
        m_mainMainWindow->fftWindow->m_spectrumPlot->replot();
    }
}

// Reads the widgets and not the hub's copies, so a choice counts for drawing as soon as it is
// made, before "Set channel" has sent it.
bool OSC_MAIN::isChannelSelected(int channel) const
{
    if (channel >= 1 && channel <= 4)
        return !channelSignalCombos[channel - 1]->currentText().isEmpty();
    if (channel == 5 || channel == 6)
        return !voutAddressEdits[channel - 5]->text().isEmpty();
    return true;
}

// The timer is not restarted while it runs. Requests at 0, 5 and 10 ms give one replot at about 15
// ms; with a restart, requests coming faster than every 15 ms would put the replot off for as long
// as they last.
void OSC_MAIN::replotScope()
{
    if (!m_replotTimer->isActive())
        m_replotTimer->start();
}

// Also runs when the plot's axis ranges change. While paused the curves keep their data but the
// plot is still redrawn, so new limits show on the frozen picture.
void OSC_MAIN::redrawScopeChannels()
{
    if (!m_paused)
        for (int channel = 1; channel <= 6; ++channel)
            drawScopeChannel(channel);
    replotScope();
}

void OSC_MAIN::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Makes up for the replots skipped while hidden, directly and not through the timer, however
    // many were asked for.
    if (m_replotWhenShown) {
        m_replotWhenShown = false;
        ++m_replotsDone;
        m_plot->replot();
    }
}

// Empties both ends: the curves, which hold their own series, and then the hub's buffers. With the
// curves alone, the next draw could bring the old samples back.
void OSC_MAIN::clearScreen()
{
    for (int i = 0; i < 6; ++i)
        if (Curve *curve = m_plot->curve(i))
            curve->setData(new SharedSeriesData(QVector<double>(), QVector<double>()));
    replotScope();
    if (MainWindow *h = hub())
        h->clearScopeBuffers();
}

// ---- Title status -------------------------------------------------------------------

QString OSC_MAIN::statusText(int code)
{
    switch (code) {
    case 1:
        return QStringLiteral("曲线类型设置成功");
    case 2:
        return QStringLiteral("曲线采样时间设置成功");
    case 3:
        return QStringLiteral("曲线峰值设置成功");
    case 4:
        return QStringLiteral("曲线谷值设置成功");
    case 5:
        return QStringLiteral("通道内容设置成功");
    case 6:
        return QStringLiteral("倍率设置成功");
    case 7:
        return QStringLiteral("波形周期设置成功");
    case 8:
        return QStringLiteral("曲线测试打开成功");
    case 9:
        return QStringLiteral("曲线测试已取消");
    // An unknown code gives an empty text, which showScopeStatus takes as "leave the title alone".
    default:
        return QString();
    }
}

void OSC_MAIN::showScopeStatus(int code)
{
    const QString text = statusText(code);
    if (!text.isEmpty())
        setWindowTitle(QStringLiteral("示波器") + QString(TitleBlanks, QLatin1Char(' ')) + text);
    if (!m_titleTimer->isActive())
        m_titleTimer->start();
}

void OSC_MAIN::setTimer2()
{
    m_titleTimer->stop();
    setWindowTitle(QStringLiteral("示波器"));
}

// ---- Actions -----------------------------------------------------------------------

bool OSC_MAIN::linkRefused()
{
    // A missing hub counts as refused. After a false result the caller can therefore use hub()
    // without testing it again.
    MainWindow *h = hub();
    return !h || h->linkGate(this) != 0;
}

// Takes the six channel settings from the widgets into three places: the hub's copies, the table's
// value cells, and the set-up job that sends them. The success text waits for onSetupFinished.
void OSC_MAIN::m_cureConfigOkClicked()
{
    if (linkRefused())
        return;
    MainWindow *h = hub();
    // One snapshot per step, steps 0 to 3 for the signals and 4 and 5 for the addresses. A
    // parameter without a table row leaves its entry empty, and the set-up still starts with all
    // six.
    QVector<SingleWriteQueue::CellSnapshot> cells(6);
    QStringList missing;
    auto putCell = [&](int step, const char *address, const QString &text, quint32 value) {
        QStandardItemModel *model = h->modelOf(QLatin1String(address));
        QStandardItem *cell = model ? model->item(h->rowOf(QLatin1String(address)), 2) : nullptr;
        if (!cell) {
            missing << QLatin1String(address);
            return;
        }
        // Taken before the cell is overwritten on the next line; the other way round the old
        // contents would be lost.
        cells[step] = SingleWriteQueue::snapshot(cell->index());
        paramcells::setRegisterValue(cell, text, value);
    };
    for (int i = 0; i < 4; ++i) {
        const QString text = channelSignalCombos[i]->currentText();
        channelNameLabels[i]->setText(text);
        // Entry 0 of the list is blank, so signal numbers lie one below the index: index 4 gives
        // signal 3. Blank sends 0, the same as index 1; only the text, which isChannelSelected
        // tests, tells the two apart.
        const int signal = text.isEmpty() ? 0 : channelSignalCombos[i]->currentIndex() - 1;
        h->scopeChannelSelect[i] = signal;
        putCell(i, ChannelParameters[i], QString::number(signal), quint32(signal));
    }
    for (int i = 0; i < 2; ++i) {
        const QString text = voutAddressEdits[i]->text();
        const QString padded
            = text.isEmpty() ? QStringLiteral("1000") : h->formatHexPadded(text, 4);
        // The text is read as hexadecimal, so an empty field stands for 0x1000, which is 4096.
        // Text that is not a hexadecimal number gives 0, and the cast keeps the low 16 bits.
        const quint16 address = quint16(padded.toUInt(nullptr, 16));
        h->scopeVoutAddress[i] = address;
        putCell(4 + i, WatchedParameters[i], padded, address);
    }
    if (!missing.isEmpty())
        dialogs::warning(this, QStringLiteral("warning"),
            QStringLiteral("Parameters %1 are not in the parameter table; the drive "
                           "gets the channel settings all the same.")
                .arg(missing.join(QStringLiteral(", "))));
    // In milliseconds: the first serial timeout on link type 1, otherwise 20.
    h->scopeSetupTimer->setInterval(h->linkType == 1 ? h->serialTimeouts[0] : 20);
    // The writes are queued now; "通道内容设置成功" once the drive took them all.
    m_setupAsked = h->scopeSampling->startSetup(cells);
}

void OSC_MAIN::onSetupFinished(bool acknowledged)
{
    // The request is used up whatever the result. A failed set-up shows no text here, and a later
    // one not asked for with the button cannot show success in its place.
    const bool asked = m_setupAsked;
    m_setupAsked = false;
    if (asked && acknowledged)
        showScopeStatus(5);
}

// One button for both directions. Its caption is the state that is tested, so a changed caption
// has to be changed in the comparison and in both setText calls.
void OSC_MAIN::m_ReadCureDataClicked()
{
    MainWindow *h = hub();
    if (!h)
        return;
    if (m_readCureDataPushButton->text() == QLatin1String("Read")) {
        if (linkRefused())
            return;
        // Everything left from the last run (curves, buffers, failure count, notices) is reset
        // before the timer starts, so the first tick finds a fresh state.
        h->readingScopeData = true;
        m_readCureDataPushButton->setText(QStringLiteral("Stop"));
        clearScreen();
        h->scopeFailCount = 0;
        h->scopeSampling->rearmNotices();
        h->scopeTimer->setInterval(int(m_oscChannelCollectTimeSpinBox->value()));
        h->scopeTimer->start();
        return;
    }
    // Stopping does not ask the link, so it also works when the link is refused. It empties the
    // plot as well; Suspend is the way to keep the picture.
    h->readingScopeData = false;
    m_readCureDataPushButton->setText(QStringLiteral("Read"));
    clearScreen();
    h->scopeTimer->stop();
}

// The caption is the state here too. Suspend leaves the scope timer running; only the two pause
// flags change, and they have to change together because this window reads its own and the monitor
// has the other.
void OSC_MAIN::m_cm_oscIsStopQPushButtonClicked()
{
    MainWindow1 *m = monitor();
    const QString text = m_suspendButton->text();
    if (text == QLatin1String("Suspend")) {
        m_suspendButton->setText(QStringLiteral("Continue"));
        m_paused = true;
        if (m)
            m->scopePaused = true;
    } else if (text == QLatin1String("Continue")) {
        m_suspendButton->setText(QStringLiteral("Suspend"));
        m_paused = false;
        if (m)
            m->scopePaused = false;
        // The buffers are cleared on Continue, so samples from before the pause are not joined to
        // those after it.
        if (MainWindow *h = hub())
            h->clearScopeBuffers();
    }
}

// The gains take effect here and not while the boxes are edited. No write is queued, so the status
// is shown at once instead of after an acknowledgement.
void OSC_MAIN::m_configFactorClicked()
{
    if (MainWindow *h = hub())
        for (int i = 0; i < 6; ++i)
            h->scopeGain[i] = gainSpinBoxes[i]->value();
    showScopeStatus(6);
}

// The X axis counts samples, so its title names the length of one step: at 5 ms, x = 200 lies 1000
// ms after the start. A running scope timer goes on with the new interval, and a stopped one stays
// stopped.
void OSC_MAIN::m_oscChannelCollectTimeSpinBox_valueChanged(double value)
{
    const int ms = int(value);
    m_plot->setAxisTitle(QwtPlot::xBottom, QStringLiteral("Time [%1ms]").arg(ms));
    if (MainWindow *h = hub())
        h->scopeTimer->setInterval(ms);
}

void OSC_MAIN::m_SurePushButtonClicked()
{
    const int xLow = m_xLowerSpinBox->value();
    const int xHigh = m_xUpperSpinBox->value();
    const int yLow = m_yLowerSpinBox->value();
    const int yHigh = m_yUpperSpinBox->value();
    // Equal limits are refused too, since they would leave the axis no width. Both axes are
    // checked before anything is changed, so a refused entry leaves plot and sweep as they were.
    if (xLow >= xHigh) {
        dialogs::warning(
            this, QStringLiteral("警告"), QStringLiteral("X轴设置范围不正确，请重新核对！"));
        return;
    }
    if (yLow >= yHigh) {
        dialogs::warning(
            this, QStringLiteral("警告"), QStringLiteral("Y轴设置范围不正确，请重新核对！"));
        return;
    }
    // For a scope plot this signals back into redrawScopeChannels, which draws the channels and
    // asks for the replot.
    m_plot->setAxisRanges(xLow, xHigh, yLow, yHigh, Plot::ScopeKind);
    MainWindow *h = hub();
    if (!h)
        return;
    // The sweep holds X upper samples from x 0, whatever X lower is.
    h->scopeSweepLength = xHigh;
    // While paused the buffers are kept, so the frozen samples outlast a change of the limits.
    if (!m_paused)
        h->clearScopeBuffers();
}

void OSC_MAIN::m_clearScreenButtonClicked()
{
    clearScreen();
}

void OSC_MAIN::m_can_configl_QPushButtonClicked()
{
    if (MainWindow *h = hub(); h && h->canSettingsDialog)
        h->canSettingsDialog->show();
}

void OSC_MAIN::m_OSC_FFTWMainWindow_QPushButtonClicked()
{
    if (m_mainMainWindow && m_mainMainWindow->fftWindow)
        m_mainMainWindow->showSubWindow(1, m_mainMainWindow->fftWindow);
}

// Connected to the picker, which draws its cross and position by itself.
void OSC_MAIN::moved(const QPoint &) { }
void OSC_MAIN::m_vout4_QLineEditReturnPressed() { }
void OSC_MAIN::m_vout5_QLineEditReturnPressed() { }
void OSC_MAIN::m_vout4_QLineEditEditValueChange(const QString &) { }
void OSC_MAIN::m_vout5_QLineEditEditValueChange(const QString &) { }
void OSC_MAIN::m_vout4_QCheckBox_click(bool) { }
void OSC_MAIN::m_vout5_QCheckBox_click(bool) { }

// ---- Events ----------------------------------------------------------------------------

void OSC_MAIN::closeEvent(QCloseEvent *event)
{
    // Refusing the event keeps Qt from closing the window, so its settings and connections live
    // on. The shell deals with the sub-window; without a shell it is just hidden.
    event->ignore();
    if (m_mainMainWindow)
        m_mainMainWindow->showSubWindow(0, this);
    else
        hide();
}

// Sees the window's own events and those of any widget it is installed on. Escape on the window
// goes through close() and so through closeEvent. Enter in one of the two curve-test combos sends
// the choice.
bool OSC_MAIN::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (watched == this && key == Qt::Key_Escape) {
            close();
        } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The changed flag lets Enter send a choice once; a second Enter without a new choice
            // sends nothing, and neither does a blank entry.
            if (watched == m_cure_WaveformChooseComboBox && m_cureWaveformChanged
                && !m_cure_WaveformChooseComboBox->currentText().isEmpty()) {
                sendWaveform();
                m_cureWaveformChanged = false;
            } else if (watched == m_cure_Waveform_CycleChooseComboBox && m_cureCycleChanged
                && !m_cure_Waveform_CycleChooseComboBox->currentText().isEmpty()) {
                sendCycle();
                m_cureCycleChanged = false;
            }
        }
    }
    // Never consumed.
    return QMainWindow::eventFilter(watched, event);
}

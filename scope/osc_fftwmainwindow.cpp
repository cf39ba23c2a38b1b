/*
 * Shows the spectrum of oscilloscope channel 1 as a curve over bin numbers, beside a column of
 * controls for the axis limits. A sweep's samples go from the monitor through updateSpectrum to
 * updateSpectrumFrom, which transforms them and hands the magnitudes to curve 0. That path does
 * not redraw, so the caller has to replot the spectrum plot afterwards. Limits typed into the
 * boxes reach the plot only through the confirm button. Closing the window hands it back to the
 * main window, or just hides it when there is none.
 */
#include "scope/osc_fftwmainwindow.h"

#include "app/dialogseam.h"
#include "app/mainmainwindow.h"
#include "monitor/mainwindow1.h"
#include "jobs/scopesamples.h"
#include "scope/plot.h"
#include "scope/scopeseries.h"

#include <qwt_picker_machine.h>
#include <qwt_plot_picker.h>

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QVBoxLayout>

namespace
{

// The range has to be set before the value: a new spin box ends at 99, so a start value of 1000
// would be cut to 99.
QSpinBox *axisSpinBox(QWidget *parent, int value)
{
    auto *box = new QSpinBox(parent);
    box->setRange(-100000, 100000);
    box->setValue(value);
    return box;
}

} // namespace

// A parent of another type, or none, leaves m_mainMainWindow null. The window still works then,
// but updateSpectrum does nothing and closing only hides it.
OSC_FFTWMainWindow::OSC_FFTWMainWindow(QWidget *parent)
    : QMainWindow(parent), m_mainMainWindow(qobject_cast<MainMainWindow *>(parent))
{
    setObjectName(QStringLiteral("OSC_FFTWMainWindow"));
    resize(743, 562);
    auto *menu = new QMenuBar(this);
    menu->setObjectName(QStringLiteral("menubar"));
    setMenuBar(menu);
    auto *status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("statusbar"));
    setStatusBar(status);
    setWindowTitle(QStringLiteral("频谱分析"));

    auto *central = new QWidget(this);
    auto *outer = new QVBoxLayout(central);
    auto *row = new QHBoxLayout;
    outer->addLayout(row);

    m_spectrumPlot = new Plot(central, Plot::SpectrumKind);
    m_spectrumPlot->applySettings(Settings());
    // Stretch 10 against 0 for the control column gives the plot the extra width when the window
    // grows.
    row->addWidget(m_spectrumPlot, 10);

    auto *column = new QWidget(central);
    column->setStyleSheet(QStringLiteral("background-color: rgb(248,248,255);"));
    auto *controls = new QVBoxLayout(column);
    // Together with the stretch of 2 at the end, this puts nine tenths of the free height above
    // the controls.
    controls->addStretch(18);
    controls->addWidget(new QLabel(QStringLiteral("设置坐标:"), column));
    auto *heading = new QHBoxLayout;
    // The empty label takes the place of the axis name, so the two headings stand roughly over the
    // lower and upper boxes.
    heading->addWidget(new QLabel(column));
    heading->addWidget(new QLabel(QStringLiteral("下限"), column));
    heading->addWidget(new QLabel(QStringLiteral("上限"), column));
    controls->addLayout(heading);

    // These are only the boxes' start values; they are not applied to the plot here.
    m_xLowerSpinBox = axisSpinBox(column, 0);
    m_xUpperSpinBox = axisSpinBox(column, 1000);
    m_yLowerSpinBox = axisSpinBox(column, -3000);
    m_yUpperSpinBox = axisSpinBox(column, 3000);
    auto axisRow = [&](const QString &text, QSpinBox *lower, QSpinBox *upper) {
        auto *line = new QHBoxLayout;
        auto *label = new QLabel(text, column);
        // 30 x 20 was measured for another font; never smaller than the text.
        label->setFixedSize(label->sizeHint().expandedTo(QSize(30, 20)));
        line->addWidget(label);
        line->addWidget(lower);
        line->addWidget(upper);
        controls->addLayout(line);
    };
    axisRow(QStringLiteral("X轴:"), m_xLowerSpinBox, m_xUpperSpinBox);
    axisRow(QStringLiteral("Y轴:"), m_yLowerSpinBox, m_yUpperSpinBox);

    m_SurePushButton = new QPushButton(QStringLiteral("确定设置"), column);
    m_clearScreenButton = new QPushButton(QStringLiteral("清空屏幕"), column);
    controls->addWidget(m_SurePushButton);
    controls->addWidget(m_clearScreenButton);
    controls->addStretch(2);
    row->addWidget(column, 0);
    setCentralWidget(central);

    m_picker = new QwtPlotPicker(QwtPlot::xBottom, QwtPlot::yLeft, QwtPicker::CrossRubberBand,
        QwtPicker::AlwaysOn, m_spectrumPlot->canvas());
    // A picker without a state machine selects nothing. This one picks a point from press to
    // release, and the picker takes ownership of it.
    m_picker->setStateMachine(new QwtPickerDragPointMachine);
    m_picker->setRubberBandPen(QColor(Qt::green));
    m_picker->setTrackerPen(QColor(Qt::white));

    connect(m_SurePushButton, &QPushButton::clicked, this,
        &OSC_FFTWMainWindow::m_SurePushButtonClicked);
    connect(m_clearScreenButton, &QPushButton::clicked, this,
        &OSC_FFTWMainWindow::m_clearScreenButtonClicked);

    hide();
}

OSC_FFTWMainWindow::~OSC_FFTWMainWindow() = default;

// Kinds other than 1 are ignored, and a missing monitor window or channel leaves the curve as it
// was.
void OSC_FFTWMainWindow::updateSpectrum(int kind)
{
    if (kind != 1 || !m_mainMainWindow || !m_mainMainWindow->mainWindow1)
        return;
    if (const ScopeChannel *channel = m_mainMainWindow->mainWindow1->scopeSamples.channel(1))
        updateSpectrumFrom(*channel);
}

void OSC_FFTWMainWindow::updateSpectrumFrom(const ScopeChannel &channel)
{
    if (channel.isEmpty())
        return;
    // A sweep shorter than the transform (X upper limit below 1000) is
    // zero-padded rather than read past its end.
    const QVector<double> &y = channel.yOldestFirst();
    // The whole length is passed and the transform takes the newest part: of 1500 samples, entry 0
    // is y[1499] and entry 999 is y[500]. The result has 500 magnitudes, or none when FFTW has no
    // arrays or plan, and then the last spectrum stays.
    QVector<double> magnitudes = m_transform.magnitudesNewestFirst(y.constData(), y.size());
    if (magnitudes.isEmpty())
        return;
    m_spectrum = magnitudes;
    // x of bin k is k: the axis counts bins.
    if (Curve *curve = m_spectrumPlot->curve(0))
        curve->setData(new SharedSeriesData(QVector<double>(), m_spectrum));
}

// Both axes are checked before either is changed, so one bad pair leaves the plot as it was. Equal
// limits are refused too, as they span nothing. X is tested first, so with both wrong only the X
// warning appears.
void OSC_FFTWMainWindow::m_SurePushButtonClicked()
{
    const int xLow = m_xLowerSpinBox->value();
    const int xHigh = m_xUpperSpinBox->value();
    const int yLow = m_yLowerSpinBox->value();
    const int yHigh = m_yUpperSpinBox->value();
    if (xLow >= xHigh) {
        dialogs::warning(this, QStringLiteral("Warning"), QStringLiteral("X Axis Error"));
        return;
    }
    if (yLow >= yHigh) {
        dialogs::warning(this, QStringLiteral("Warning"), QStringLiteral("Y Axis Error"));
        return;
    }
    m_spectrumPlot->setAxisRanges(xLow, xHigh, yLow, yHigh, Plot::SpectrumKind);
}

// Empties the curves but not m_spectrum, so spectrum() still returns the last magnitudes, and the
// next sweep fills curve 0 again. Unlike updateSpectrum, it redraws by itself.
void OSC_FFTWMainWindow::m_clearScreenButtonClicked()
{
    for (int i = 0; i < 6; ++i)
        if (Curve *curve = m_spectrumPlot->curve(i))
            curve->setData(new SharedSeriesData(QVector<double>(), QVector<double>()));
    m_spectrumPlot->replot();
}

void OSC_FFTWMainWindow::closeEvent(QCloseEvent *event)
{
    // Ignoring the event keeps Qt from closing the window on its own; the lines below decide what
    // happens to it.
    event->ignore();
    if (m_mainMainWindow)
        m_mainMainWindow->showSubWindow(0, this);
    else
        hide();
}

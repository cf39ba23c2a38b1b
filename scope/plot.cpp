/*
 * Draws the plots of the scope and spectrum views: a gradient canvas, curves coloured by index, a
 * legend inside or outside the plot, and zooming, panning, grid and markers. The constructor sets
 * up everything except the curves, which applySettings adds, so it has to run before a curve is
 * used by index. While settings are applied, auto-replot serves as a marker: replot() only notes
 * the request, and one real replot follows at the end. New axis ranges also become the zoom base;
 * a scope plot then signals its owner to redraw the channels, while a spectrum plot replots
 * itself.
 */
#include "scope/plot.h"

#include <qwt_legend.h>
#include <qwt_plot_grid.h>
#include <qwt_plot_layout.h>
#include <qwt_plot_marker.h>
#include <qwt_plot_panner.h>
#include <qwt_plot_zoomer.h>
#include <qwt_scale_widget.h>
#include <qwt_symbol.h>

#include <QLinearGradient>

// ---- Canvas -----------------------------------------------------------------

Canvas::Canvas(QwtPlot *plot) : QwtPlotCanvas(plot)
{
    // Without the backing store the canvas keeps no pixmap of the plot, and each paint event draws
    // the items anew.
    setPaintAttribute(QwtPlotCanvas::BackingStore, false);
    setBorderRadius(20);

    // The gradient follows the canvas when it is resized.
    QLinearGradient gradient;
    gradient.setCoordinateMode(QGradient::StretchToDeviceMode);
    gradient.setColorAt(0.0, QColor(0, 90, 90));
    gradient.setColorAt(1.0, QColor(53, 166, 206));
    QPalette pal = palette();
    pal.setBrush(QPalette::Window, QBrush(gradient));
    pal.setBrush(QPalette::WindowText, QBrush(Qt::green));
    setPalette(pal);
}

Canvas::~Canvas() = default;

// ---- Curve -------------------------------------------------------------------

namespace
{

// In channel order; the position is the curve index.
const char *const CurveColours[]
    = { "rgb(0,0,204)", "Yellow", "Fuchsia", "PaleTurquoise", "Cornsilk", "HotPink" };
constexpr int CurveColourCount = int(sizeof CurveColours / sizeof CurveColours[0]);

QColor namedColour(const char *text)
{
    // QColor reads "rgb(r,g,b)" only as a style-sheet text; the names it
    // knows directly.
    const QString name = QLatin1String(text);
    if (name.startsWith(QLatin1String("rgb("))) {
        // Cuts off "rgb(" and the closing bracket: of the 12 characters in "rgb(0,0,204)", 7 are
        // taken from position 4, giving "0,0,204". A missing part would count as 0.
        const QStringList parts = name.mid(4, name.size() - 5).split(QLatin1Char(','));
        return QColor(parts.value(0).toInt(), parts.value(1).toInt(), parts.value(2).toInt());
    }
    return QColor(name);
}

} // namespace

Curve::Curve(int index)
{
    setRenderHint(QwtPlotItem::RenderAntialiased);
    setTitle(QString());
    setIndex(index);
}

Curve::~Curve() = default;

// Index and pen go together, so renumbering a curve also recolours it.
void Curve::setIndex(int index)
{
    m_index = index;
    setPen(colourOf(index), 2, Qt::SolidLine);
}

QColor Curve::colourOf(int index)
{
    // The remainder is taken twice because it can be negative in C++: -1 gives -1, then 5, the
    // last colour. Index 7 gives 1, so colours repeat after six.
    return namedColour(
        CurveColours[((index % CurveColourCount) + CurveColourCount) % CurveColourCount]);
}

// ---- LegendItem -----------------------------------------------------------------

LegendItem::LegendItem()
{
    setRenderHint(QwtPlotItem::RenderAntialiased);
    setTextPen(QPen(Qt::white));
    setBorderPen(QPen(Qt::white));
    QColor background(Qt::gray);
    background.setAlpha(70);
    setBackgroundBrush(background);
}

LegendItem::~LegendItem() = default;

// ---- Plot --------------------------------------------------------------------------

Plot::Plot(QWidget *parent, int kind) : QwtPlot(parent), m_kind(kind)
{
    // Has to come first: the zoomer and the panner below are built on canvas(), and setCanvas
    // replaces the one the base class made.
    setCanvas(new Canvas(this));

    setAxisScale(QwtPlot::yLeft, -3000, 3000);
    setAxisScale(QwtPlot::xBottom, 0, 1000);
    if (kind == SpectrumKind) {
        setAxisTitle(QwtPlot::xBottom, QStringLiteral("Frequency [Hz]"));
        setAxisTitle(QwtPlot::yLeft, QStringLiteral("幅频谱"));
    } else {
        setAxisTitle(QwtPlot::xBottom, QStringLiteral("Time [1ms]"));
    }

    // Built after the scales are set, because the zoomer takes the scales it finds as its zoom
    // base.
    m_zoomer = new QwtPlotZoomer(canvas());
    m_zoomer->setRubberBandPen(QPen(Qt::black));
    m_zoomer->setTrackerPen(QPen(Qt::black));
    // Left drag zooms in; right click one step out, Ctrl + right click back
    // to the base scales.
    m_zoomer->setMousePattern(QwtEventPattern::MouseSelect2, Qt::RightButton, Qt::ControlModifier);
    m_zoomer->setMousePattern(QwtEventPattern::MouseSelect3, Qt::RightButton);

    m_panner = new QwtPlotPanner(canvas());
    m_panner->setMouseButton(Qt::MiddleButton);

    m_grid = new QwtPlotGrid;
    m_grid->enableXMin(true);
    m_grid->enableYMin(false);
    m_grid->setMajorPen(Qt::gray, 0, Qt::DotLine);
    m_grid->setMinorPen(Qt::gray, 0, Qt::DotLine);
    // Attached items belong to the plot, and Qwt deletes them with it; the destructor therefore
    // has only the legend window to see to.
    m_grid->attach(this);

    auto *cross = new QwtPlotMarker;
    cross->setLineStyle(QwtPlotMarker::Cross);
    // The middle of the starting scales, 0 to 1000 and -3000 to 3000. setAxisRanges does not move
    // the marker.
    cross->setValue(500, 0);
    cross->setLinePen(Qt::gray, 0, Qt::DashLine);
    cross->attach(this);

    auto *vertical = new QwtPlotMarker;
    vertical->setLineStyle(QwtPlotMarker::VLine);
    vertical->setLabelAlignment(Qt::AlignRight | Qt::AlignBottom);
    vertical->setLinePen(Qt::green, 0, Qt::DashDotLine);
    vertical->setXValue(500);
    vertical->attach(this);

    auto *horizontal = new QwtPlotMarker;
    horizontal->setLineStyle(QwtPlotMarker::HLine);
    horizontal->setLabelAlignment(Qt::AlignRight | Qt::AlignBottom);
    horizontal->setLinePen(QColor(200, 150, 0), 0, Qt::DashDotLine);
    horizontal->setSymbol(
        new QwtSymbol(QwtSymbol::Diamond, QBrush(Qt::yellow), QPen(Qt::green), QSize(8, 8)));
    horizontal->attach(this);

    m_markers[0] = cross;
    m_markers[1] = vertical;
    m_markers[2] = horizontal;
}

Plot::~Plot()
{
    // The separate legend window has no parent.
    delete m_legendWindow.data();
}

void Plot::setAxisRanges(int xLow, int xHigh, int yLow, int yHigh, int kind)
{
    // An unknown kind changes nothing.
    if (kind != ScopeKind && kind != SpectrumKind)
        return;
    setAxisScale(QwtPlot::yLeft, yLow, yHigh);
    setAxisScale(QwtPlot::xBottom, xLow, xHigh);
    // setAxisScale only notes the ranges; this puts them in force. It has to come before
    // setZoomBase, which reads the scales in force, and the false there saves a replot.
    updateAxes();
    // The unzoomed scales are the new ranges, so "back to base" returns here
    // and not to the scales the plot was built with.
    m_zoomer->setZoomBase(false);
    if (kind == ScopeKind)
        emit channelsRedrawRequested();
    else
        replot();
}

// Qwt calls this by itself after changes while auto-replot is on, and applySettings has it on only
// during its own work. Requests in that time are noted, others are drawn at once.
void Plot::replot()
{
    if (autoReplot()) {
        m_replotPending = true;
        return;
    }
    QwtPlot::replot();
}

void Plot::applySettings(const Settings &settings)
{
    m_replotPending = false;
    setAutoReplot(true);

    applyLegend(settings);
    applyLegendItem(settings);
    applyCurveCount(settings);

    // 11 pt gives 7 x 7 icons.
    const int icon = int(0.7 * settings.legendItemFontSize);
    // Runs after applyCurveCount, so curves just added get the icon size too.
    for (Curve *c : qAsConst(m_curves))
        c->setLegendIconSize(QSize(icon, icon));

    // Has to be off before the noted replot is made, or replot() would only note it again.
    setAutoReplot(false);
    if (m_replotPending) {
        m_replotPending = false;
        replot();
    }
}

void Plot::applyLegend(const Settings &settings)
{
    if (!settings.legendEnabled) {
        insertLegend(nullptr);
        delete m_legendWindow.data();
        return;
    }
    // Positions 0 to 3 are Qwt's four sides of the plot; a higher number means a window of its
    // own.
    if (settings.legendPosition > 3) {
        insertLegend(nullptr);
        if (!m_legendWindow) {
            m_legendWindow = new QwtLegend;
            m_legendWindow->setWindowTitle(QStringLiteral("Plot Legend"));
            // The plot does not know a legend it did not insert, so the signal is connected by
            // hand. updateLegend() then sends the entries that already exist.
            connect(this, &QwtPlot::legendDataChanged, m_legendWindow.data(),
                &QwtAbstractLegend::updateLegend);
            m_legendWindow->show();
            updateLegend();
        }
        return;
    }
    delete m_legendWindow.data();
    const auto position = QwtPlot::LegendPosition(settings.legendPosition);
    const QwtPlotLayout *layout = plotLayout();
    // A legend already on the right side is kept, not rebuilt.
    if (!legend() || layout->legendPosition() != position)
        insertLegend(new QwtLegend, position);
}

void Plot::applyLegendItem(const Settings &settings)
{
    if (!settings.legendItemEnabled) {
        // Deleting the item also detaches it from the plot. The pointer is cleared so that
        // switching it on again makes a new one.
        delete m_legendItem;
        m_legendItem = nullptr;
        return;
    }
    if (!m_legendItem) {
        m_legendItem = new LegendItem;
        m_legendItem->attach(this);
    }
    // Negative numbers become 0, which Qwt takes as no limit on the columns.
    m_legendItem->setMaxColumns(uint(std::max(0, settings.legendItemColumns)));
    m_legendItem->setAlignment(Qt::Alignment(settings.legendItemAlignment));
    m_legendItem->setBackgroundMode(
        QwtPlotLegendItem::BackgroundMode(settings.legendItemBackgroundMode));
    if (settings.legendItemBackgroundMode == QwtPlotLegendItem::ItemBackground) {
        m_legendItem->setBorderRadius(4);
        m_legendItem->setMargin(0);
        m_legendItem->setSpacing(4);
        m_legendItem->setItemMargin(2);
    } else {
        m_legendItem->setBorderRadius(8);
        m_legendItem->setMargin(4);
        m_legendItem->setSpacing(2);
        m_legendItem->setItemMargin(0);
    }
    QFont font = m_legendItem->font();
    font.setPointSize(settings.legendItemFontSize);
    m_legendItem->setFont(font);
}

void Plot::applyCurveCount(const Settings &settings)
{
    if (m_curves.size() == settings.curveCount)
        return;
    // Surplus curves leave the table together with the plot, so no later
    // draw by index reaches a deleted curve; the ones left keep their order
    // and take the indexes (and colours) 0, 1, 2, ... again.
    const int surplus = std::max(0, m_curves.size() - std::max(0, settings.curveCount));
    // Removed from the front: with 8 curves and a count of 6, the first two go and the old curve 2
    // becomes curve 0.
    for (int i = 0; i < surplus; ++i)
        delete m_curves.takeFirst();
    for (int i = 0; i < m_curves.size(); ++i)
        m_curves[i]->setIndex(i);
    // Filled up to six whatever the count, so the scope's channels 1 to 6 find their curves 0 to
    // 5.
    while (m_curves.size() < 6)
        addCurve();
}

void Plot::addCurve()
{
    if (m_curves.size() >= MaxCurves)
        return;
    // The size before appending is the new curve's position, which keeps index and position equal.
    auto *c = new Curve(m_curves.size());
    m_curves.append(c);
    c->attach(this);
}

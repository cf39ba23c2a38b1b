#pragma once

#include "scope/plotsettings.h"

#include <qwt_legend.h>
#include <qwt_plot.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_legenditem.h>

#include <QPointer>
#include <QVector>

class QwtPlotGrid;
class QwtPlotMarker;
class QwtPlotPanner;
class QwtPlotZoomer;

// The plot canvas of both plot kinds: no backing store, rounded border.
class Canvas : public QwtPlotCanvas
{
    Q_OBJECT
public:
    explicit Canvas(QwtPlot *plot = nullptr);
    ~Canvas() override;
};

// One curve of a Plot, drawn in the colour of its index (the scope channel
// colours: Vout0 ... Vout5).
class Curve : public QwtPlotCurve
{
public:
    explicit Curve(int index);
    ~Curve() override;

    int index() const { return m_index; }
    // A new index also gives the curve that index's colour.
    void setIndex(int index);

    // The colour of curve `index` (the table wraps after six).
    static QColor colourOf(int index);

private:
    int m_index = 0;
};

// The legend drawn inside the canvas.
class LegendItem : public QwtPlotLegendItem
{
public:
    LegendItem();
    ~LegendItem() override;
};

// QwtPlot with its own canvas, curves and in-canvas legend, for the scope
// (kind 0, time axis) and the spectrum (kind 1, frequency axis).
class Plot : public QwtPlot
{
    Q_OBJECT
public:
    enum Kind { ScopeKind = 0, SpectrumKind = 1 };
    static constexpr int MaxCurves = 100;

    Plot(QWidget *parent, int kind);
    ~Plot() override;

    int kind() const { return m_kind; }

    // Left axis yLow..yHigh, bottom axis xLow..xHigh. Kind 0 then asks the
    // owning scope window to redraw its channels (channelsRedrawRequested),
    // kind 1 replots; any other kind changes nothing.
    void setAxisRanges(int xLow, int xHigh, int yLow, int yHigh, int kind);

    // The curve table in creation order; nullptr outside it.
    Curve *curve(int index) const
    {
        return index >= 0 && index < m_curves.size() ? m_curves.at(index) : nullptr;
    }
    int curveCount() const { return m_curves.size(); }

    QwtLegend *legendWindow() const { return m_legendWindow; }
    LegendItem *legendItem() const { return m_legendItem; }
    QwtPlotZoomer *zoomer() const { return m_zoomer; }
    QwtPlotPanner *panner() const { return m_panner; }
    QwtPlotGrid *grid() const { return m_grid; }

    // While auto-replot is on (inside applySettings) a replot is only marked
    // pending; otherwise it replots as QwtPlot does.
    void replot() override;

public slots:
    void applySettings(const Settings &settings);

signals:
    // A scope plot's axes changed: the owner redraws its channels.
    void channelsRedrawRequested();

private:
    void addCurve();
    void applyLegend(const Settings &settings);
    void applyLegendItem(const Settings &settings);
    void applyCurveCount(const Settings &settings);

    int m_kind = ScopeKind;
    QVector<Curve *> m_curves;
    QPointer<QwtLegend> m_legendWindow;
    LegendItem *m_legendItem = nullptr;
    bool m_replotPending = false;
    QwtPlotGrid *m_grid = nullptr;
    QwtPlotMarker *m_markers[3] = {};
    QwtPlotZoomer *m_zoomer = nullptr;
    QwtPlotPanner *m_panner = nullptr;
};

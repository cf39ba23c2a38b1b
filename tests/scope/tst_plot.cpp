// The plot class of the oscilloscope and the spectrum view: curves and their
// colours, the legends, axis ranges, zoomer and panner driven by mouse events
// on the canvas.
#include "scope/plot.h"

#include <qwt_legend.h>
#include <qwt_plot_layout.h>
#include <qwt_plot_zoomer.h>
#include <qwt_scale_div.h>

#include <QSignalSpy>
#include <QtTest>

namespace
{

// Asks Qwt which curves are attached, independently of the plot's own table behind curve() and
// curveCount(). Comparing the two reveals entries that exist on one side only.
QList<QwtPlotItem *> attachedCurves(const Plot &plot)
{
    return plot.itemList(QwtPlotItem::Rtti_PlotCurve);
}

// Returns the bounds of the scale currently in use, so it follows zooming and panning as well as
// set ranges.
QPair<double, double> range(const Plot &plot, int axis)
{
    const QwtScaleDiv &div = plot.axisScaleDiv(axis);
    return { div.lowerBound(), div.upperBound() };
}

// Mouse events sent to the canvas the way a user's drag arrives: press, moves
// with the button held, release.
void drag(QWidget *canvas, Qt::MouseButton button, QPoint from, QPoint to,
    Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    auto send = [&](QEvent::Type type, QPoint pos, Qt::MouseButtons held) {
        QMouseEvent event(type, pos, canvas->mapToGlobal(pos), button, held, modifiers);
        // sendEvent delivers the event before it returns, so the tests can read the new axis
        // ranges right after a drag. It also allows the event to live on the stack.
        QApplication::sendEvent(canvas, &event);
    };
    send(QEvent::MouseButtonPress, from, button);
    const QPoint middle = (from + to) / 2;
    send(QEvent::MouseMove, middle, button);
    send(QEvent::MouseMove, to, button);
    // On release the button is already up, so the set of held buttons is empty.
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);
}

void click(QWidget *canvas, Qt::MouseButton button, Qt::KeyboardModifiers modifiers = {})
{
    // A click is a drag that starts and ends at the centre of the canvas, so it passes through the
    // same press, move and release steps.
    const QPoint at(canvas->width() / 2, canvas->height() / 2);
    drag(canvas, button, at, at, modifiers);
}

} // namespace

// Each test creates its own Plot on the stack without a parent. Just the mouse test shows its
// plot, because it needs a canvas with a real layout.
class TestPlot : public QObject
{
    Q_OBJECT
private slots:
    void buildsBothKinds_data();
    void buildsBothKinds();
    void defaultSettingsGiveSixColouredCurves_data();
    void defaultSettingsGiveSixColouredCurves();
    void surplusCurvesLeaveTheTable();
    void legendPositions();
    void axisRangesByKind();
    void mouseZoomAndPan();
};

void TestPlot::buildsBothKinds_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("bottom");
    QTest::addColumn<QString>("left");
    // Kind 0 has a time axis and no title on the left; kind 1 has a frequency axis and a title on
    // the left. Both start with the same ranges.
    QTest::newRow("scope") << 0 << "Time [1ms]"
                           << "";
    QTest::newRow("spectrum") << 1 << "Frequency [Hz]"
                              << "幅频谱";
}

void TestPlot::buildsBothKinds()
{
    QFETCH(int, kind);
    Plot plot(nullptr, kind);
    QTEST(plot.axisTitle(QwtPlot::xBottom).text(), "bottom");
    QTEST(plot.axisTitle(QwtPlot::yLeft).text(), "left");
    QCOMPARE(range(plot, QwtPlot::xBottom), qMakePair(0.0, 1000.0));
    QCOMPARE(range(plot, QwtPlot::yLeft), qMakePair(-3000.0, 3000.0));
    auto *canvas = qobject_cast<Canvas *>(plot.canvas());
    QVERIFY(canvas);
    QVERIFY(!canvas->testPaintAttribute(QwtPlotCanvas::BackingStore));
    QCOMPARE(canvas->borderRadius(), 20.0);
    // Grid and three markers, no curve before the settings are applied.
    QCOMPARE(plot.itemList(QwtPlotItem::Rtti_PlotGrid).size(), 1);
    QCOMPARE(plot.itemList(QwtPlotItem::Rtti_PlotMarker).size(), 3);
    QCOMPARE(plot.curveCount(), 0);
}

void TestPlot::defaultSettingsGiveSixColouredCurves_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("0 Vout0") << 0 << QColor(0, 0, 204);
    QTest::newRow("1 Vout1") << 1 << QColor("Yellow");
    QTest::newRow("2 Vout2") << 2 << QColor("Fuchsia");
    QTest::newRow("3 Vout3") << 3 << QColor("PaleTurquoise");
    QTest::newRow("4 Vout4") << 4 << QColor("Cornsilk");
    QTest::newRow("5 Vout5") << 5 << QColor("HotPink");
}

void TestPlot::defaultSettingsGiveSixColouredCurves()
{
    QFETCH(int, index);
    Plot plot(nullptr, 0);
    plot.applySettings(Settings());
    QCOMPARE(plot.curveCount(), 6);
    QCOMPARE(attachedCurves(plot).size(), 6);
    Curve *c = plot.curve(index);
    QVERIFY(c);
    QCOMPARE(c->index(), index);
    QTEST(c->pen().color(), "colour");
    QCOMPARE(c->pen().width(), 2);
    QCOMPARE(c->legendIconSize(), QSize(7, 7));
    QVERIFY(c->testRenderHint(QwtPlotItem::RenderAntialiased));

    LegendItem *legend = plot.legendItem();
    QVERIFY(legend && legend->plot() == &plot);
    QCOMPARE(legend->alignment(), Qt::AlignLeft | Qt::AlignTop);
    // The suffix makes the literal unsigned like the returned value, since QCOMPARE expects both
    // sides to have the same type.
    QCOMPARE(legend->maxColumns(), 1u);
    QCOMPARE(legend->font().pointSize(), 11);
    // By default the legend is an item drawn inside the plot; the outer legend and the separate
    // window do not exist.
    QVERIFY(!plot.legend() && !plot.legendWindow());

    // A second apply adds nothing and keeps the same curves.
    plot.applySettings(Settings());
    QCOMPARE(plot.curveCount(), 6);
    QCOMPARE(attachedCurves(plot).size(), 6);
    // The same pointer must come back, so code that holds on to a curve can still use it after
    // settings are applied again.
    QCOMPARE(plot.curve(index), c);
    QCOMPARE(plot.legendItem(), legend);
}

void TestPlot::surplusCurvesLeaveTheTable()
{
    Plot plot(nullptr, 0);
    plot.applySettings(Settings());
    Settings fewer;
    fewer.curveCount = 2;
    // The legend icon follows the font size: the default 11 gives 7 by 7 pixels, and 20 gives 14
    // by 14. Checking all six curves shows that the ones already present are updated too.
    fewer.legendItemFontSize = 20;
    plot.applySettings(fewer);
    // The plot still ends with six curves, and every entry of the table is a
    // live curve of this plot, indexed and coloured by its place.
    QCOMPARE(plot.curveCount(), 6);
    const QList<QwtPlotItem *> attached = attachedCurves(plot);
    QCOMPARE(attached.size(), 6);
    for (int i = 0; i < plot.curveCount(); ++i) {
        // This must come before index() and pen(). It compares addresses without following them,
        // so an entry left behind by a deleted curve fails here and is not dereferenced.
        QVERIFY(attached.contains(plot.curve(i)));
        QCOMPARE(plot.curve(i)->index(), i);
        QCOMPARE(plot.curve(i)->pen().color(), Curve::colourOf(i));
        QCOMPARE(plot.curve(i)->legendIconSize(), QSize(14, 14));
    }
    // Indexes just outside the table on either side give a null pointer.
    QVERIFY(!plot.curve(6) && !plot.curve(-1));
    // Drawing into every curve of the table after the change is safe.
    for (int i = 0; i < plot.curveCount(); ++i)
        plot.curve(i)->setSamples(QVector<QPointF> { { 0, 0 }, { 1, 1 } });
    plot.replot();
}

void TestPlot::legendPositions()
{
    Plot plot(nullptr, 0);
    Settings s;
    s.legendEnabled = true;
    s.legendPosition = QwtPlot::RightLegend;
    plot.applySettings(s);
    QVERIFY(plot.legend());
    QCOMPARE(plot.plotLayout()->legendPosition(), QwtPlot::RightLegend);

    // Qwt's own legend positions run from 0 to 3. The value 4 lies beyond them and puts the legend
    // in a window of its own, so the plot no longer has an inner one.
    s.legendPosition = 4;
    plot.applySettings(s);
    QVERIFY(!plot.legend());
    // QPointer becomes null when the object is deleted. The check after switching the legend off
    // therefore proves that the window is gone at once, not just hidden.
    QPointer<QwtLegend> window = plot.legendWindow();
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QStringLiteral("Plot Legend"));
    QVERIFY(window->isVisible());
    // Applying again keeps the one window.
    plot.applySettings(s);
    QCOMPARE(plot.legendWindow(), window.data());

    s.legendEnabled = false;
    plot.applySettings(s);
    QVERIFY(!window);
    QVERIFY(!plot.legend());

    s.legendItemEnabled = false;
    plot.applySettings(s);
    QVERIFY(!plot.legendItem());
    QVERIFY(plot.itemList(QwtPlotItem::Rtti_PlotLegend).isEmpty());
}

void TestPlot::axisRangesByKind()
{
    Plot plot(nullptr, 0);
    plot.applySettings(Settings());
    // The spy counts redraw requests. Kind 0 sets the ranges and asks for the channels to be
    // redrawn, kind 1 sets them without asking, and kind 2 changes nothing.
    QSignalSpy redraw(&plot, &Plot::channelsRedrawRequested);
    plot.setAxisRanges(100, 500, -20, 20, 0);
    QCOMPARE(redraw.size(), 1);
    QCOMPARE(range(plot, QwtPlot::xBottom), qMakePair(100.0, 500.0));
    QCOMPARE(range(plot, QwtPlot::yLeft), qMakePair(-20.0, 20.0));

    plot.setAxisRanges(0, 10, 0, 10, 1);
    QCOMPARE(redraw.size(), 1);
    QCOMPARE(range(plot, QwtPlot::xBottom), qMakePair(0.0, 10.0));

    // The values differ from the ranges in force, so an unknown kind that was applied by mistake
    // would show up.
    plot.setAxisRanges(5, 6, 7, 8, 2);
    QCOMPARE(redraw.size(), 1);
    QCOMPARE(range(plot, QwtPlot::xBottom), qMakePair(0.0, 10.0));
    QCOMPARE(range(plot, QwtPlot::yLeft), qMakePair(0.0, 10.0));
}

void TestPlot::mouseZoomAndPan()
{
    Plot plot(nullptr, 0);
    plot.applySettings(Settings());
    // The drags below use fixed pixel positions, so the plot needs a known size and must be on the
    // screen before events are sent.
    plot.resize(640, 480);
    plot.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plot));
    QWidget *canvas = plot.canvas();
    // The ranges before any zooming serve as the reference for the way back and for the pan.
    const auto base = qMakePair(range(plot, QwtPlot::xBottom), range(plot, QwtPlot::yLeft));

    // Two left drags zoom in twice.
    drag(canvas, Qt::LeftButton, { 100, 100 }, { 400, 300 });
    const auto once = qMakePair(range(plot, QwtPlot::xBottom), range(plot, QwtPlot::yLeft));
    QVERIFY(once.first.second - once.first.first < base.first.second - base.first.first);
    drag(canvas, Qt::LeftButton, { 50, 50 }, { 200, 150 });
    // The index is the position in the zoomer's stack, where 0 is the base. Two drags therefore
    // give 2.
    QCOMPARE(plot.zoomer()->zoomRectIndex(), 2u);

    // A right click steps out once.
    click(canvas, Qt::RightButton);
    QCOMPARE(plot.zoomer()->zoomRectIndex(), 1u);
    QCOMPARE(qMakePair(range(plot, QwtPlot::xBottom), range(plot, QwtPlot::yLeft)), once);

    // Ctrl + right click goes back to the base scales.
    drag(canvas, Qt::LeftButton, { 50, 50 }, { 200, 150 });
    click(canvas, Qt::RightButton, Qt::ControlModifier);
    QCOMPARE(plot.zoomer()->zoomRectIndex(), 0u);
    QCOMPARE(qMakePair(range(plot, QwtPlot::xBottom), range(plot, QwtPlot::yLeft)), base);

    // A middle drag to the left moves the x range to higher values.
    drag(canvas, Qt::MiddleButton, { 300, 200 }, { 200, 200 });
    const auto panned = range(plot, QwtPlot::xBottom);
    QVERIFY2(panned.first > base.first.first, qPrintable(QString::number(panned.first)));
    // Panning shifts the range and keeps its width. The drag stays at the same height, so the y
    // range must not move.
    QCOMPARE(panned.second - panned.first, base.first.second - base.first.first);
    QCOMPARE(range(plot, QwtPlot::yLeft), base.second);
}

QTEST_MAIN(TestPlot)
#include "tst_plot.moc"

#include "monitor/qmeter.h"

#include "monitor/mainwindow1.h"
#include "monitor/meterscale.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSpinBox>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace
{

// The font with its size changed by delta, never below floor. Fonts given in
// pixels (point size -1) are changed in pixels.
QFont resizedFont(QFont font, int delta, int floor)
{
    if (font.pointSize() > 0)
        font.setPointSize(std::max(floor, font.pointSize() + delta));
    else if (font.pixelSize() > 0)
        font.setPixelSize(std::max(floor, font.pixelSize() + delta));
    return font;
}

int fontSize(const QFont &font)
{
    return font.pointSize() > 0 ? font.pointSize() : font.pixelSize();
}

int sixteenths(double degrees)
{
    return int(degrees * 16);
}

} // namespace

QMeter::QMeter(QWidget *owner, int type) : QWidget(owner), owner(owner), meterType(type)
{
    timer = new QTimer(this);
    timer->setInterval(200);
    connect(timer, &QTimer::timeout, this, &QMeter::set_time);
    timer->stop();

    m_foreground = Qt::yellow;
    m_background = Qt::darkGray;
    m_enableThreshold = true;
    m_enableNumericIndicator = true;

    if (const auto p = meterscale::preset(type)) {
        m_label = p->label;
        m_units = p->units;
        m_steps = p->steps;
        m_minValue = 0;
        setMaxValue(p->maxValue);
        setValue(0.0);
        m_startAngle = 225;
        m_endAngle = -45;
        setMinimumSize(80, 80);
        setThreshold(p->threshold);
    }

    m_enableValidWindow = false;
    m_beginValidValue = 40;
    m_endValidValue = 50;
    m_enableWarningWindow = false;
    m_beginWarningValue = 30;
    m_endWarningValue = 60;

    animation.setTargetObject(this);
    animation.setPropertyName("value");
    animation.setDuration(1000);
}

void QMeter::setValue(double value)
{
    const double shown = meterscale::shownValue(value, m_minValue, m_maxValue);
    const bool wasOver = overThreshold;
    // The poll hands the same value again and again while the drive stands
    // still: a gauge that shows nothing new is not repainted.
    const bool changed = shown != m_value || value != signedValue;
    m_value = shown;
    signedValue = value;
    if (m_enableThreshold)
        checkThreshold();
    if (changed || overThreshold != wasOver)
        update();
}

void QMeter::setValue(int value)
{
    setValue(double(value));
}

void QMeter::setMinValue(double value)
{
    if (value < m_maxValue) {
        m_minValue = value;
        update();
    }
}

void QMeter::setMinValue(int value)
{
    setMinValue(double(value));
}

void QMeter::setMaxValue(double value)
{
    if (value > m_minValue) {
        m_maxValue = value;
        update();
    }
}

void QMeter::setMaxValue(int value)
{
    setMaxValue(double(value));
}

void QMeter::setThreshold(double value)
{
    if (value > m_minValue && value < m_maxValue)
        setThresholdValue(value);
}

void QMeter::setThreshold(int value)
{
    setThreshold(double(value));
}

void QMeter::setThresholdValue(double value)
{
    m_threshold = value;
    update();
}

void QMeter::setPrecision(int precision)
{
    m_precision = precision;
    update();
}

void QMeter::setPrecisionNumeric(int precision)
{
    m_precisionNumeric = precision;
    update();
}

void QMeter::setUnits(const QString &units)
{
    m_units = units;
    update();
}

// The following setters only store: the change shows at the next repaint.
void QMeter::setLabel(const QString &label)
{
    m_label = label;
}
void QMeter::setSteps(int steps)
{
    m_steps = steps;
}
void QMeter::setStartAngle(double angle)
{
    m_startAngle = angle;
}
void QMeter::setEndAngle(double angle)
{
    m_endAngle = angle;
}
void QMeter::setForeground(const QColor &colour)
{
    m_foreground = colour;
}
void QMeter::setBackground(const QColor &colour)
{
    m_background = colour;
}
void QMeter::setThresholdEnabled(bool enabled)
{
    m_enableThreshold = enabled;
}
void QMeter::setNumericIndicatorEnabled(bool enabled)
{
    m_enableNumericIndicator = enabled;
}
void QMeter::setBeginValidValue(double value)
{
    m_beginValidValue = value;
}
void QMeter::setEndValidValue(double value)
{
    m_endValidValue = value;
}
void QMeter::setEnableValidWindow(bool enabled)
{
    m_enableValidWindow = enabled;
}
void QMeter::setBeginWarningValue(double value)
{
    m_beginWarningValue = value;
}
void QMeter::setEndWarningValue(double value)
{
    m_endWarningValue = value;
}
void QMeter::setEnableWarningWindow(bool enabled)
{
    m_enableWarningWindow = enabled;
}

void QMeter::setValueWithSpringEffect(int value)
{
    // Every step of the animation writes the "value" property, i.e. calls
    // setValue(double); OutBack overshoots the target and settles on it.
    animation.setStartValue(m_value);
    animation.setEndValue(double(value));
    animation.setEasingCurve(QEasingCurve::OutBack);
    animation.start(QAbstractAnimation::KeepWhenStopped);
}

void QMeter::set_time() { }

void QMeter::checkThreshold()
{
    overThreshold = meterscale::overThresholdAfter(overThreshold, m_value, m_threshold);
}

double QMeter::angleOf(double u) const
{
    return meterscale::angleOf(u, m_startAngle, m_endAngle, m_minValue, m_maxValue);
}

void QMeter::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const bool lowerHalf = event->pos().y() > height() / 2;
    int row = -1;
    switch (meterType) {
    case meterscale::Current:
        row = lowerHalf ? 0 : -1;
        break;
    case meterscale::Speed:
        row = lowerHalf ? 1 : -1;
        break;
    case meterscale::Position:
        row = 2;
        break;
    default:
        break;
    }
    auto *monitor = qobject_cast<MainWindow1 *>(owner);
    if (row < 0 || !monitor)
        return;
    QLabel *caption = monitor->setValueLabels[row];
    QSpinBox *box = monitor->setValueBoxes[row];
    if (!caption || !box)
        return;
    // isVisibleTo: the monitor itself may be hidden behind its sub-window.
    const bool show = !caption->isVisibleTo(monitor);
    caption->setVisible(show);
    box->setVisible(show);
}

void QMeter::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // One scale on both axes: the dial stays round in a cell of any shape.
    const QRect viewport = meterscale::viewportFor(size());
    painter.setViewport(viewport);
    m_unit = std::max(0.01, double(viewport.width()) / meterscale::windowWidth);
    painter.setWindow(meterscale::windowLeft, meterscale::windowTop, meterscale::windowWidth,
        meterscale::windowHeight);
    painter.setRenderHint(QPainter::Antialiasing);

    drawBackground(painter);
    drawGlass(painter);
    drawTicks(painter);
    drawScaleLabels(painter);
    drawUnits(painter);
    if (m_enableThreshold)
        drawThresholdArcs(painter);
    if (m_enableWarningWindow)
        drawWarningWindow(painter);
    if (m_enableValidWindow)
        drawValidWindow(painter);
    drawNeedle(painter);
    if (m_enableNumericIndicator)
        drawNumericIndicator(painter);
    drawTitle(painter);
    drawBezel(painter);
}

void QMeter::drawBackground(QPainter &painter)
{
    painter.setBrush(QBrush(m_background, Qt::SolidPattern));
    painter.drawEllipse(-45, -45, 90, 90);
}

void QMeter::drawGlass(QPainter &painter)
{
    painter.save();
    QLinearGradient glass(QPointF(-15, -45), QPointF(90, 75));
    glass.setColorAt(0, QColor(255, 255, 255, 30));
    glass.setColorAt(0.3, QColor(120, 120, 120, 20));
    QPen pen(QColor(0, 0, 0, 0));
    pen.setBrush(glass);
    pen.setWidth(0);
    painter.setPen(pen);
    painter.setBrush(glass);
    painter.drawEllipse(-45, -45, 90, 90);
    painter.restore();
}

void QMeter::drawTicks(QPainter &painter)
{
    painter.save();
    painter.setPen(QPen(m_foreground, 1));
    painter.rotate(-m_startAngle);
    const double stepAngle = (m_startAngle - m_endAngle) / m_steps;
    // Ticks and arcs sit further in than a stretched dial needed, leaving
    // the outer ring to the figures.
    for (int i = 0; i <= m_steps; ++i) {
        painter.drawLine(22, 0, 25, 0);
        painter.rotate(stepAngle);
    }
    painter.restore();
    painter.setPen(QPen(m_foreground, 1));
    painter.drawArc(
        -22, -22, 44, 44, sixteenths(m_startAngle), sixteenths(m_endAngle - m_startAngle));
}

void QMeter::drawScaleLabels(QPainter &painter)
{
    painter.save();
    painter.setPen(m_foreground);
    // Sized in the dial's own units, so the figures grow with the gauge; the
    // position scale's long figures a little smaller.
    if (meterType == meterscale::Position)
        painter.setFont(logicalFont(meterscale::longFigurePixels, 7));
    else
        painter.setFont(logicalFont(meterscale::figurePixels, 8));
    const double a0 = m_startAngle * 3.1415926535 / 180 + 1.57079632675;
    const double da = (m_endAngle - m_startAngle) / m_steps * 0.017453292519444445;
    const QStringList texts
        = meterscale::scaleLabelTexts(meterType, m_minValue, m_maxValue, m_steps);
    // Measured in the font they are drawn with, each figure is centred on
    // its point of the ring inside the ticks.
    // The ring between the ticks and the rim; each figure's outer edge
    // touches the rim's inside, so long figures reach in towards the ticks.
    const QFontMetricsF metrics(painter.font());
    const double outer = 44;
    for (int i = 0; i < texts.size(); ++i) {
        const double a = a0 + i * da;
        const double halfWidth = metrics.horizontalAdvance(texts[i]) / 2;
        const double halfHeight = metrics.capHeight() / 2;
        const double radius
            = outer - halfWidth * std::fabs(std::sin(a)) - halfHeight * std::fabs(std::cos(a));
        const double cx = radius * std::sin(a);
        const double cy = radius * std::cos(a);
        painter.drawText(QPointF(cx - halfWidth, cy + halfHeight), texts[i]);
    }
    painter.restore();
}

QFont QMeter::logicalFont(int pixels, int leastScreenPixels) const
{
    // On a small gauge the text keeps a size that can still be read.
    const int least = int(std::ceil(leastScreenPixels / m_unit));
    QFont f = font();
    f.setPixelSize(std::max(pixels, least));
    return f;
}

void QMeter::drawUnits(QPainter &painter)
{
    painter.setPen(m_foreground);
    painter.setBrush(QBrush(m_foreground, Qt::SolidPattern));
    painter.save();
    painter.setFont(logicalFont(meterscale::unitsPixels, 8));
    painter.drawText(QRectF(-20, -17, 40, 8), Qt::AlignCenter, m_units);
    painter.restore();
}

void QMeter::drawThresholdArcs(QPainter &painter)
{
    painter.save();
    const double t = angleOf(m_threshold);
    painter.setPen(QPen(Qt::green, 3));
    painter.drawArc(-20, -20, 40, 40, int(m_startAngle) * 16, int(t - m_startAngle) * 16);
    painter.setPen(QPen(Qt::red, 3));
    painter.drawArc(-20, -20, 40, 40, int(t) * 16, int(m_endAngle - t) * 16);
    painter.restore();
}

void QMeter::drawWarningWindow(QPainter &painter)
{
    const double a1 = angleOf(m_beginWarningValue);
    const double a2 = angleOf(m_endWarningValue);
    painter.setPen(QPen(Qt::yellow, 2));
    painter.drawArc(-20, -20, 40, 40, int(std::min(a1, a2)) * 16, int(std::fabs(a1 - a2)) * 16);
}

void QMeter::drawValidWindow(QPainter &painter)
{
    const double a1 = angleOf(m_beginValidValue);
    const double a2 = angleOf(m_endValidValue);
    painter.setPen(QPen(Qt::green, 2));
    painter.drawArc(-20, -20, 40, 40, int(std::min(a1, a2)) * 16, int(std::fabs(a1 - a2)) * 16);
}

void QMeter::drawNeedle(QPainter &painter)
{
    painter.save();
    painter.rotate(-90);
    painter.rotate(-int(angleOf(m_value)));

    QColor outline(Qt::darkRed);
    outline.setAlpha(90);
    painter.setPen(outline);

    QRadialGradient outerFill(QPointF(0, 0), 20, QPointF(0, 0));
    outerFill.setColorAt(0, QColor(255, 120, 120));
    outerFill.setColorAt(1, QColor(200, 20, 20));
    painter.setBrush(outerFill);
    const QPointF outer[] = { QPointF(-2, 0), QPointF(2, 0), QPointF(0, 25) };
    painter.drawConvexPolygon(outer, 3);

    painter.setBrush(QColor(255, 120, 120));
    const QPointF inner[] = { QPointF(-1, 0), QPointF(1, 0), QPointF(0, 24) };
    painter.drawConvexPolygon(inner, 3);
    painter.restore();

    QLinearGradient hub(QPointF(-7, -7), QPointF(14, 14));
    hub.setColorAt(0, Qt::white);
    hub.setColorAt(1, Qt::black);
    painter.setPen(Qt::NoPen);
    painter.setBrush(hub);
    painter.drawEllipse(-7, -7, 14, 14);
}

void QMeter::drawNumericIndicator(QPainter &painter)
{
    painter.save();
    const QString text
        = QString::number(signedValue, 'f', meterscale::indicatorDecimals(meterType));
    painter.setPen(overThreshold ? Qt::red : Qt::white);
    QFont f = logicalFont(meterscale::indicatorPixels, 12);
    f.setBold(true);
    painter.setFont(f);
    painter.drawText(QRectF(-40, 18, 80, 16), Qt::AlignCenter, text);
    painter.restore();
}

void QMeter::drawTitle(QPainter &painter)
{
    painter.save();
    painter.setPen(m_foreground);
    painter.setBrush(QBrush(m_foreground, Qt::SolidPattern));
    // A title too wide for its box shrinks the whole gauge's font by one point
    // per repaint (the font change schedules the next one) until it fits; the
    // floor ends the shrinking for a title that never fits.
    if (fontMetrics().horizontalAdvance(m_label) > 40
        && fontSize(painter.font()) > minimumTitlePointSize)
        setFont(resizedFont(painter.font(), -1, minimumTitlePointSize));
    // Above the scale, clear of the bezel; a long title is drawn smaller
    // until it fits the width of the dial.
    QFont title = logicalFont(meterscale::titlePixels, 11);
    title.setBold(true);
    for (int pixels = title.pixelSize(); pixels > 4; --pixels) {
        title.setPixelSize(pixels);
        if (QFontMetricsF(title).horizontalAdvance(m_label) <= 96)
            break;
    }
    painter.setFont(title);
    painter.drawText(QRectF(-50, -63, 100, 13), Qt::AlignCenter, m_label);
    painter.restore();
}

void QMeter::drawBezel(QPainter &painter)
{
    painter.save();
    QLinearGradient ring(QPointF(-47, -47), QPointF(94, 94));
    ring.setColorAt(0, Qt::white);
    ring.setColorAt(0.3, QColor(60, 60, 60, 250));
    QPen pen;
    pen.setBrush(ring);
    pen.setWidth(3);
    painter.setPen(pen);
    // From 30 degrees round 390 degrees: a closed ring.
    painter.drawArc(-47, -47, 94, 94, 480, 6240);
    painter.restore();
}

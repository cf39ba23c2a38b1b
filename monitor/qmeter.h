#pragma once

#include <QColor>
#include <QPropertyAnimation>
#include <QString>
#include <QWidget>

class QPainter;
class QTimer;

// The monitor's circular analog gauge: dial, ticks and numbers, units, title,
// threshold arcs, optional valid and warning windows, the needle and the value
// as text, painted in a fixed logical frame of 100 x 130 that is stretched over
// the widget. Types: 0 voltage, 1 current, 2 speed, 3 position.
class QMeter : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double value READ value WRITE setValue)
    Q_PROPERTY(double minValue READ minValue WRITE setMinValue)
    Q_PROPERTY(double maxValue READ maxValue WRITE setMaxValue)
    Q_PROPERTY(double threshold READ threshold WRITE setThreshold)
    Q_PROPERTY(int precision READ precision WRITE setPrecision)
    Q_PROPERTY(int precisionNumeric READ precisionNumeric WRITE setPrecisionNumeric)
    Q_PROPERTY(QString units READ units WRITE setUnits)
    Q_PROPERTY(QString label READ label WRITE setLabel)
    Q_PROPERTY(int steps READ steps WRITE setSteps)
    Q_PROPERTY(double startAngle READ startAngle WRITE setStartAngle)
    Q_PROPERTY(double endAngle READ endAngle WRITE setEndAngle)
    Q_PROPERTY(QColor foreground READ foreground WRITE setForeground)
    Q_PROPERTY(QColor background READ background WRITE setBackground)
    Q_PROPERTY(bool enableThreshold READ enableThreshold WRITE setThresholdEnabled)
    Q_PROPERTY(double beginValidValue READ beginValidValue WRITE setBeginValidValue)
    Q_PROPERTY(double endValidValue READ endValidValue WRITE setEndValidValue)
    Q_PROPERTY(bool enableValidWindow READ enableValidWindow WRITE setEnableValidWindow)
    Q_PROPERTY(double beginWarningValue READ beginWarningValue WRITE setBeginWarningValue)
    Q_PROPERTY(double endWarningValue READ endWarningValue WRITE setEndWarningValue)
    Q_PROPERTY(bool enableWarningWindow READ enableWarningWindow WRITE setEnableWarningWindow)
    Q_PROPERTY(
        bool enableNumericIndicator READ enableNumericIndicator WRITE setNumericIndicatorEnabled)

public:
    // owner is the monitor window and also the Qt parent; a double click
    // toggles the owner's set-value row of this quantity.
    QMeter(QWidget *owner, int type);

    // The title never shrinks the gauge's font below this size while it tries
    // to fit.
    static constexpr int minimumTitlePointSize = 6;
    // A font of the widget's family, `pixels` tall in the dial's units but
    // at least `leastScreenPixels` on the screen.
    QFont logicalFont(int pixels, int leastScreenPixels) const;
    // No font the gauge derives from its own goes below this size.
    static constexpr int minimumPointSize = 1;

    QWidget *owner = nullptr;
    int meterType = 0;
    QTimer *timer = nullptr; // 200 ms; started once by the shell, has no effect
    double signedValue = 0; // last input with its sign; the numeric indicator shows it
    bool overThreshold = false;
    QPropertyAnimation animation;

    double value() const { return m_value; }
    double minValue() const { return m_minValue; }
    double maxValue() const { return m_maxValue; }
    double threshold() const { return m_threshold; }
    int precision() const { return m_precision; }
    int precisionNumeric() const { return m_precisionNumeric; }
    QString units() const { return m_units; }
    QString label() const { return m_label; }
    int steps() const { return m_steps; }
    double startAngle() const { return m_startAngle; }
    double endAngle() const { return m_endAngle; }
    QColor foreground() const { return m_foreground; }
    QColor background() const { return m_background; }
    bool enableThreshold() const { return m_enableThreshold; }
    double beginValidValue() const { return m_beginValidValue; }
    double endValidValue() const { return m_endValidValue; }
    bool enableValidWindow() const { return m_enableValidWindow; }
    double beginWarningValue() const { return m_beginWarningValue; }
    double endWarningValue() const { return m_endWarningValue; }
    bool enableWarningWindow() const { return m_enableWarningWindow; }
    bool enableNumericIndicator() const { return m_enableNumericIndicator; }

signals:
    void errorSignal(int code);
    void thresholdAlarm(bool over);

public slots:
    void setValue(double value);
    void setValue(int value);
    // Kept below the maximum, as the maximum is kept above the minimum, so
    // that the scale always spans a range.
    void setMinValue(double value);
    void setMinValue(int value);
    void setMaxValue(double value);
    void setMaxValue(int value);
    void setThreshold(double value);
    void setThreshold(int value);
    void setPrecision(int precision);
    void setPrecisionNumeric(int precision);
    void setUnits(const QString &units);
    void setLabel(const QString &label);
    void setSteps(int steps);
    void setStartAngle(double angle);
    void setEndAngle(double angle);
    void setForeground(const QColor &colour);
    void setBackground(const QColor &colour);
    void setThresholdEnabled(bool enabled);
    void setNumericIndicatorEnabled(bool enabled);
    // Moves the needle to the value with an overshoot that settles in 1 s.
    void setValueWithSpringEffect(int value);
    void setBeginValidValue(double value);
    void setEndValidValue(double value);
    void setEnableValidWindow(bool enabled);
    void setBeginWarningValue(double value);
    void setEndWarningValue(double value);
    void setEnableWarningWindow(bool enabled);
    void set_time();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    double m_unit = 1.0; // screen pixels per unit of the dial, set by each paint
    void setThresholdValue(double value);
    void checkThreshold();
    double angleOf(double u) const;

    void drawBackground(QPainter &painter);
    void drawGlass(QPainter &painter);
    void drawTicks(QPainter &painter);
    void drawScaleLabels(QPainter &painter);
    void drawUnits(QPainter &painter);
    void drawThresholdArcs(QPainter &painter);
    void drawWarningWindow(QPainter &painter);
    void drawValidWindow(QPainter &painter);
    void drawNeedle(QPainter &painter);
    void drawNumericIndicator(QPainter &painter);
    void drawTitle(QPainter &painter);
    void drawBezel(QPainter &painter);

    double m_value = 0;
    double m_maxValue = 100;
    double m_minValue = 0;
    int m_precision = 0;
    int m_precisionNumeric = 0;
    QString m_units;
    QString m_label;
    int m_steps = 8;
    double m_startAngle = 225;
    double m_endAngle = -45;
    double m_threshold = 80;
    bool m_enableValidWindow = false;
    double m_beginValidValue = 40;
    double m_endValidValue = 50;
    bool m_enableWarningWindow = false;
    double m_beginWarningValue = 30;
    double m_endWarningValue = 60;
    bool m_enableThreshold = true;
    bool m_enableNumericIndicator = true;
    QColor m_foreground = Qt::yellow;
    QColor m_background = Qt::darkGray;
};

#pragma once

#include <QMetaType>
#include <QString>

// The settings a Plot applies (Plot::applySettings). The defaults are the ones
// the oscilloscope and the spectrum view apply.
struct Settings {
    bool legendEnabled = false;
    // 0-3: QwtPlot::LegendPosition (left, right, bottom, top); above 3: the
    // legend in a window of its own ("Plot Legend").
    int legendPosition = 0;
    bool legendItemEnabled = true;
    int legendItemColumns = 1;
    int legendItemAlignment = 33; // Qt::AlignLeft | Qt::AlignTop
    int legendItemBackgroundMode = 0; // QwtPlotLegendItem::BackgroundMode
    int legendItemFontSize = 11;
    int curveCount = 8;
    QString curveTitle = QStringLiteral(" ");
};

Q_DECLARE_METATYPE(Settings)

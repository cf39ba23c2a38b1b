#pragma once

#include <QString>
#include <QWidget>

// Sets a widget's style sheet only when it differs from the one it has:
// setting a style sheet re-parses it and repolishes and repaints the widget
// even when the text is the same, and the lamps and labels that follow the
// polled words would otherwise be restyled on every poll tick.
inline void restyle(QWidget *widget, const QString &styleSheet)
{
    if (widget && widget->styleSheet() != styleSheet)
        widget->setStyleSheet(styleSheet);
}

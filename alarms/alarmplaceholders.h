/*
 * Stands in for the alarm window: the show calls and onTroubleCode change no display, but format
 * their name and arguments into one text and hand it to record(). The window's own behaviour is
 * its title, which titleTimer sets back to the standard text.
 */
#pragma once

#include "app/placeholder.h"

#include <QMainWindow>
#include <QTimer>

// The alarm window (not built yet): MDI sub-window 2.
class AlarmMainWindow : public QMainWindow, public PlaceholderCalls
{
    Q_OBJECT
public:
    explicit AlarmMainWindow(QWidget *parent = nullptr) : QMainWindow(parent)
    {
        setWindowTitle(QStringLiteral("Alarm configuration"));
        titleTimer = new QTimer(this);
        titleTimer->setInterval(1000);
        // A QTimer repeats by default, so the handler stops it first; one start() then resets the
        // title once, 1000 ms later.
        connect(titleTimer, &QTimer::timeout, this, [this] {
            titleTimer->stop();
            setWindowTitle(QStringLiteral("Alarm configuration"));
        });
    }

    // Hexadecimal value texts of 1303, 122C, 122D, 122E, 130A and 130C.
    void showAlarmWords(const QString &realFault1, const QString &config1, const QString &config2,
        const QString &config3, const QString &internalFault1, const QString &internalFault2)
    {
        // A single arg() call fills all six places in one pass, so a "%2" inside a value text is
        // kept as written.
        record(QStringLiteral("showAlarmWords(%1,%2,%3,%4,%5,%6)")
                   .arg(realFault1, config1, config2, config3, internalFault1, internalFault2));
    }
    void showAlarmWords2(const QString &a, const QString &b, const QString &c)
    {
        record(QStringLiteral("showAlarmWords2(%1,%2,%3)").arg(a, b, c));
    }
    void showFaultLamps(const QString &word, int kind)
    {
        record(QStringLiteral("showFaultLamps(%1,%2)").arg(word).arg(kind));
    }
    void onTroubleCode(const QString &code)
    {
        record(QStringLiteral("onTroubleCode(%1)").arg(code));
    }

    QTimer *titleTimer = nullptr;

public slots:
    void on_pushButton_17_clicked() { record(QStringLiteral("on_pushButton_17_clicked()")); }
};

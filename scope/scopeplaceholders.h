#pragma once

#include "app/placeholder.h"

#include <QCheckBox>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>

// The oscilloscope (MDI sub-window 3) and the spectrum view (MDI
// sub-window 10), not built yet.
class OSC_MAIN : public QMainWindow, public PlaceholderCalls
{
    Q_OBJECT
public:
    explicit OSC_MAIN(QWidget *parent = nullptr) : QMainWindow(parent)
    {
        setWindowTitle(QStringLiteral("Oscilloscope"));
        m_cureRecordCheckBox = new QCheckBox(this);
        m_readCureDataPushButton = new QPushButton(this);
        m_readProgressBar = new QProgressBar(this);
        m_cureRecordCheckBox->hide();
        m_readCureDataPushButton->hide();
        m_readProgressBar->hide();
    }

    // Channels 1-6.
    void drawScopeChannel(int channel)
    {
        record(QStringLiteral("drawScopeChannel(%1)").arg(channel));
    }
    bool isChannelSelected(int channel)
    {
        record(QStringLiteral("isChannelSelected(%1)").arg(channel));
        return false;
    }
    void replotScope() { record(QStringLiteral("replotScope()")); }

    QCheckBox *m_cureRecordCheckBox = nullptr;
    QPushButton *m_readCureDataPushButton = nullptr;
    QProgressBar *m_readProgressBar = nullptr;
};

class OSC_FFTWMainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit OSC_FFTWMainWindow(QWidget *parent = nullptr) : QMainWindow(parent)
    {
        setWindowTitle(QStringLiteral("Spectrum"));
    }
};

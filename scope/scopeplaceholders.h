#pragma once

#include "app/placeholder.h"
#include "scope/osc_fftwmainwindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>

// The oscilloscope (MDI sub-window 3), not built yet.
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
        createCurveTestWidgets();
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

    // ---- Curve-test panel widgets the monitor writes (hidden) ---------------
    QWidget *m_readProgressCompanion = nullptr; // shown and hidden with the bar
    QComboBox *m_cure_WaveformChooseComboBox = nullptr;
    QComboBox *m_cure_Waveform_CycleChooseComboBox = nullptr;
    QLineEdit *m_cureSampingTimeLineEdit = nullptr;
    QLineEdit *m_curePeakLineEdit = nullptr;
    QLineEdit *m_cureValleyLineEdit = nullptr;
    QComboBox *channelSignalCombos[4] = {}; // scope channels 1-4
    QLabel *channelNameLabels[4] = {};
    QLineEdit *voutAddressEdits[2] = {}; // Vout4, Vout5

private:
    void createCurveTestWidgets()
    {
        auto hidden = [](QWidget *w) {
            w->hide();
            return w;
        };
        m_readProgressCompanion = hidden(new QLabel(this));
        m_cure_WaveformChooseComboBox = new QComboBox(this);
        m_cure_WaveformChooseComboBox->addItems({ QStringLiteral("0:方波"),
            QStringLiteral("1:正弦波"), QStringLiteral("2:三角波"), QStringLiteral("3:梯形波") });
        m_cure_Waveform_CycleChooseComboBox = new QComboBox(this);
        for (int i = 1; i <= 10; ++i)
            m_cure_Waveform_CycleChooseComboBox->addItem(QString::number(i));
        m_cureSampingTimeLineEdit = new QLineEdit(this);
        m_curePeakLineEdit = new QLineEdit(this);
        m_cureValleyLineEdit = new QLineEdit(this);
        m_cureValleyLineEdit->setEnabled(false);
        const QStringList signalNames
            = { QString(), QStringLiteral("0:Speed"), QStringLiteral("1:Speed set"),
                  QStringLiteral("2:Q axis current"), QStringLiteral("3:Q axis current set"),
                  QStringLiteral("4:D axis current"), QStringLiteral("5:Electric angle"),
                  QStringLiteral("6:acceleration"), QStringLiteral("7:position error"),
                  QStringLiteral("8:position ref"), QStringLiteral("9:position fdb") };
        for (int i = 0; i < 4; ++i) {
            channelSignalCombos[i] = new QComboBox(this);
            channelSignalCombos[i]->addItems(signalNames);
            channelNameLabels[i] = new QLabel(this);
        }
        for (QLineEdit *&edit : voutAddressEdits)
            edit = new QLineEdit(QStringLiteral("1000"), this);
        for (QWidget *w : std::initializer_list<QWidget *> { m_cure_WaveformChooseComboBox,
                 m_cure_Waveform_CycleChooseComboBox, m_cureSampingTimeLineEdit, m_curePeakLineEdit,
                 m_cureValleyLineEdit, channelSignalCombos[0], channelSignalCombos[1],
                 channelSignalCombos[2], channelSignalCombos[3], channelNameLabels[0],
                 channelNameLabels[1], channelNameLabels[2], channelNameLabels[3],
                 voutAddressEdits[0], voutAddressEdits[1] })
            w->hide();
    }
};

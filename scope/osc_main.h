#pragma once

#include <optional>

#include <QHash>
#include <QMainWindow>

class MainMainWindow;
class MainWindow;
class MainWindow1;
class Plot;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTimer;
class QwtPlotPicker;

// The oscilloscope window (MDI sub-window 3), built in code: the scope plot
// with its side panel (gains, sampling time, axis limits) and, below, the
// panel with the curve-test generator and the channel set-up and run
// controls. It draws the sweeps the hub's sampling job collects into the
// monitor's scope samples and hands channel 1 to the spectrum view.
class OSC_MAIN : public QMainWindow
{
    Q_OBJECT
public:
    explicit OSC_MAIN(QWidget *parent = nullptr);
    ~OSC_MAIN() override;

    // ---- Called through the shell's forwarders -------------------------------
    // Channel n (1-6) of the monitor's samples into curve n-1 (an empty
    // series when the channel is not selected); a selected channel 1 also
    // updates the spectrum. Does not replot.
    void drawScopeChannel(int channel);
    // 1-4: a signal is chosen; 5, 6: an address is given; other n: true.
    bool isChannelSelected(int channel) const;
    // Replots soon: requests within a few milliseconds make one replot, and
    // none while the window is hidden (it replots when shown).
    void replotScope();
    // Scope replots made so far (coalesced ones count once).
    int replotsDone() const { return m_replotsDone; }
    // Unless paused, every channel drawn again; then replotted.
    void redrawScopeChannels();
    // A result text in the title for one second.
    void showScopeStatus(int code);
    static QString statusText(int code);

    // Built as part of the panel (also the channel set-up and run controls).
    void createCurveTestPanel();

    // ---- The serial line (osc_seriallink.cpp) ---------------------------------
    // The serial line carries the drive's own Vout0 and Vout1: there the
    // channel choice shows them (from the table) and cannot be changed, and
    // a note says so; over USB the choice is free. Applied when the window is
    // shown, at Read and whenever the table gives the channels.
    void showLinkChannels();
    bool onSerialLine() const;
    static QString serialChannelsText();
    QLabel *m_serialChannelsNote = nullptr;

    // ---- Links ---------------------------------------------------------------
    MainMainWindow *m_mainMainWindow = nullptr;
    MainWindow1 *monitor() const;
    MainWindow *hub() const;

    // ---- Plot and side panel -------------------------------------------------
    Plot *m_plot = nullptr;
    QwtPlotPicker *m_picker = nullptr;
    bool m_paused = false;
    QTimer *m_titleTimer = nullptr;
    QTimer *m_replotTimer = nullptr;
    QPushButton *m_canConfigButton = nullptr;
    QPushButton *m_spectrumButton = nullptr;
    QLabel *channelNameLabels[6] = {}; // gain block: "Vout0" ... "Vout5"
    QDoubleSpinBox *gainSpinBoxes[6] = {};
    QPushButton *m_configFactorButton = nullptr;
    QDoubleSpinBox *m_oscChannelCollectTimeSpinBox = nullptr;
    QSpinBox *m_xLowerSpinBox = nullptr;
    QSpinBox *m_xUpperSpinBox = nullptr;
    QSpinBox *m_yLowerSpinBox = nullptr;
    QSpinBox *m_yUpperSpinBox = nullptr;
    QPushButton *m_SurePushButton = nullptr;
    QPushButton *m_clearScreenButton = nullptr;
    QPushButton *m_cureButton = nullptr; // "Curve setting"

    // ---- Panel: channel set-up and run ---------------------------------------
    QWidget *m_curePanel = nullptr;
    bool m_curePanelShown = false;
    QLabel *m_readProgressCompanion = nullptr; // "读取进度:", shown with the bar
    QProgressBar *m_readProgressBar = nullptr;
    QComboBox *channelSignalCombos[4] = {};
    QLineEdit *voutAddressEdits[2] = {}; // Vout4, Vout5
    QCheckBox *vout16BitBoxes[2] = {};
    QPushButton *m_cureConfigOkButton = nullptr; // "Set channel"
    QPushButton *m_readCureDataPushButton = nullptr; // "Read" / "Stop"
    QPushButton *m_suspendButton = nullptr; // "Suspend" / "Continue"

    // ---- Panel: curve-test generator -----------------------------------------
    QCheckBox *m_cureRecordCheckBox = nullptr;
    QComboBox *m_cure_WaveformChooseComboBox = nullptr;
    QComboBox *m_cure_Waveform_CycleChooseComboBox = nullptr;
    QPushButton *m_cure_WaveformChooseQPushButton = nullptr;
    QPushButton *m_cure_Waveform_CycleChooseQPushButton = nullptr;
    QLineEdit *m_cureSampingTimeLineEdit = nullptr;
    QLineEdit *m_curePeakLineEdit = nullptr;
    QLineEdit *m_cureValleyLineEdit = nullptr;
    bool m_cureSampingTimeEdited = false;
    bool m_curePeakEdited = false;
    bool m_cureWaveformChanged = false;
    bool m_cureCycleChanged = false;

public slots:
    void updatePlot();
    void m_cureConfigOkClicked();
    void m_ReadCureDataClicked();
    void m_cm_oscIsStopQPushButtonClicked();
    void m_configFactorClicked();
    void m_oscChannelCollectTimeSpinBox_valueChanged(double value);
    void m_SurePushButtonClicked();
    void m_clearScreenButtonClicked();
    void setTimer2();
    void m_can_configl_QPushButtonClicked();
    void m_OSC_FFTWMainWindow_QPushButtonClicked();
    void moved(const QPoint &point);
    void m_vout4_QLineEditReturnPressed();
    void m_vout5_QLineEditReturnPressed();
    void m_vout4_QLineEditEditValueChange(const QString &text);
    void m_vout5_QLineEditEditValueChange(const QString &text);
    void m_vout4_QCheckBox_click(bool checked);
    void m_vout5_QCheckBox_click(bool checked);

    // Curve-test generator.
    void m_cureButtonClick();
    void m_cure_WaveformChooseQPushButtonClicked();
    void m_cure_Waveform_CycleChooseQPushButtonClicked();
    void m_cure_WaveformChooseCurrentIndexChanged(const QString &text);
    void m_cure_Waveform_CycleChooseCurrentIndexChanged(const QString &text);
    void m_cureSampingTimeLineEditChange(const QString &text);
    void m_cureSampingTimeLineEditReturnPressed();
    void m_curePeakLineEditValueChange(const QString &text);
    void m_curePeakLineEditReturnPressed();
    void m_cureRecordCheckBoxClicked(bool checked);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // A curve-test send waiting for the drive: the status to show when it is
    // acknowledged, and the field to give its old text back otherwise.
    struct PendingSend {
        int status = 0;
        QWidget *field = nullptr;
        QString address;
    };
    void buildSidePanel(QWidget *panel);
    void createSerialChannelsNote(QWidget *panel);
    void clearScreen();
    bool linkRefused();
    // The number of an edited curve-test field, after its checks and
    // warnings; nothing when it is not to be sent.
    std::optional<int> editedNumber(QLineEdit *edit, bool &edited, int minimum, int maximum);
    // The value of 1254 from the table; false (with a message naming the
    // row) when the table has none.
    bool curveTypeWord(quint16 *word);
    // Puts the text (and its register value) into the row's value cell and
    // queues the write; the status is shown once the drive took it.
    void sendCurveValue(const QString &address, quint16 reg, const QString &text,
        quint32 registerValue, int status, QWidget *field);
    void onWriteFinished(int id, bool acknowledged);
    void onCommandFinished(int id, int code, bool acknowledged);
    void onSetupFinished(bool acknowledged);
    void restoreField(const PendingSend &send);
    void sendWaveform();
    void sendCycle();

    QHash<int, PendingSend> m_pendingSends;
    QHash<int, int> m_pendingCommands; // command id -> status code
    bool m_replotWhenShown = false;
    int m_replotsDone = 0;
    bool m_setupAsked = false;
};

#pragma once

#include "scope/fouriermagnitudes.h"

#include <QMainWindow>
#include <QVector>

class MainMainWindow;
class Plot;
class QPushButton;
class QSpinBox;
class QwtPlotPicker;
class ScopeChannel;

// The amplitude spectrum of oscilloscope channel 1, recomputed by the
// oscilloscope at the end of every sweep (also while this window is hidden).
class OSC_FFTWMainWindow : public QMainWindow
{
    Q_OBJECT
public:
    // Transform length; a sweep holds the newest samples first.
    static constexpr int TransformSize = 1000;

    explicit OSC_FFTWMainWindow(QWidget *parent = nullptr);
    ~OSC_FFTWMainWindow() override;

    // Kind 1: the spectrum of channel 1 of the monitor's scope samples into
    // curve 0. Does not replot (the oscilloscope replots after it).
    void updateSpectrum(int kind);
    // The spectrum of one channel's samples (newest TransformSize of them,
    // zero-padded when there are fewer). A channel without samples leaves the
    // curve as it was.
    void updateSpectrumFrom(const ScopeChannel &channel);
    // The magnitudes of the last transform (bins 0 .. TransformSize/2 - 1).
    const QVector<double> &spectrum() const { return m_spectrum; }

    MainMainWindow *m_mainMainWindow = nullptr;
    Plot *m_spectrumPlot = nullptr;
    QwtPlotPicker *m_picker = nullptr;
    QSpinBox *m_xLowerSpinBox = nullptr;
    QSpinBox *m_xUpperSpinBox = nullptr;
    QSpinBox *m_yLowerSpinBox = nullptr;
    QSpinBox *m_yUpperSpinBox = nullptr;
    QPushButton *m_SurePushButton = nullptr;
    QPushButton *m_clearScreenButton = nullptr;

public slots:
    void m_SurePushButtonClicked();
    void m_clearScreenButtonClicked();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    FourierMagnitudes m_transform { TransformSize };
    QVector<double> m_spectrum;
};

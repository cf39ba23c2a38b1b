#pragma once

#include <QWidget>

class MainWindow;
class QTimer;
class TTKGifLabelWidget;
class WriteSequence;

namespace Ui {
class DischargeForm;
}

// The drive's discharge function: whether it may discharge, the discharge and
// rated supply voltages, the return difference, the longest discharge and the
// cooling time between two. Shows what the table holds after each table
// read, writes the six values in one fixed order, and comes to the front
// every 100 ms once the drive reports that it is discharging, until closed.
class DischargeForm : public QWidget
{
    Q_OBJECT

public:
    explicit DischargeForm(MainWindow *mainWindow);
    ~DischargeForm() override;

    // Fills the controls from the table (the argument has no effect).
    void loadDischargeSettings(int);
    // 0 stops the pop-up loop, 1 starts it (or shifts its period), 2 shows
    // and raises the window once.
    void controlDischargeView(int mode);

    void setBusyAnimation(int on, int ms);
    void startBusyAnimation(int ms);
    void startDischargeRefresh();

    MainWindow *mainWindow = nullptr;
    QTimer *refreshTimer = nullptr;
    QTimer *busyTimer = nullptr;
    TTKGifLabelWidget *busyAnimation = nullptr;
    Ui::DischargeForm *ui = nullptr;
    // The writes of the last "Write configuration"; a second press while it
    // runs starts nothing.
    WriteSequence *writes = nullptr;

public slots:
    void set_time1();
    void set_timer2();
    void on_pushButton_clicked();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createBusyAnimation();
    void fitToTexts();
};

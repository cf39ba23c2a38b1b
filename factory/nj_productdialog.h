#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>

class MainWindow;
class QTimer;
class TTKGifLabelWidget;

namespace Ui {
class NJ_ProductDialog;
}

// Writes and reads a drive's internal calibration bytes and chip zero point
// through the drive's item protocol: 0x1165 selects an item, 0x1166 carries
// the value, 0x1193 takes the command (10 write, 11 read) and bits 15-8 of
// 0x1167 answer. One sequence at a time, one exchange per tick.
class NJ_ProductDialog : public QDialog
{
    Q_OBJECT

public:
    explicit NJ_ProductDialog(MainWindow *owner);
    ~NJ_ProductDialog() override;

    // The chip zero point from its two bytes, as the signed 16-bit value
    // the drive holds (0x0010 is 16, 0xFFF0 is -16).
    static int zeroPointOf(std::uint16_t bytes);
    // Mismatched read-backs after which a write gives up.
    static constexpr int MaxReadBacks = 10;

    void showBusyGif(int ms);
    void setBusyGif(int mode, int ms);
    void setCalibrationEnabled(bool enabled);

    MainWindow *paraTableWindow = nullptr;
    QString baseTitle;
    QTimer *calibrationWriteTimer = nullptr;
    QTimer *busyHideTimer = nullptr;
    QTimer *calibrationReadTimer = nullptr;
    QTimer *zeroPointWriteTimer = nullptr;
    QTimer *zeroPointReadTimer = nullptr;
    TTKGifLabelWidget *busyGif = nullptr;
    int stage = 0;
    int step = 0;
    int retryCount = 0;
    std::uint16_t zeroPointValue = 0;
    Ui::NJ_ProductDialog *ui = nullptr;

public slots:
    void on_pushButton_clicked();
    void on_checkBox_clicked(bool checked);
    void set_time();
    void setTimer2();
    void setTimer3();
    void set_time4();
    void set_time5();
    void on_pushButton_2_clicked();
    void on_pushButton_3_clicked();
    void on_pushButton_4_clicked();

private:
    enum class Sequence { CalibrationWrite, CalibrationRead, ZeroPointWrite, ZeroPointRead };
    void createProductTimers();
    QTimer *timerOf(Sequence sequence) const;
    bool running() const;
    void start(Sequence sequence);
    void tick(Sequence sequence);
    void finish(Sequence sequence, bool succeeded);
    // The item and value of the current stage of a write sequence.
    int itemOf(Sequence sequence) const;
    int valueOf(Sequence sequence) const;
    void writeStep(Sequence sequence);
    void readStep(Sequence sequence);
    void queueWrite(std::uint16_t reg, int value);
    void onWriteFinished(int id, bool acknowledged);
    // Bits 15-8 of 0x1167 as the read started by an earlier tick brought
    // them, or -1 while none has come: a read is then started (one on the
    // line at a time) and a failed one counts as a retry.
    int readItemByte();

    bool m_connected = false;
    int m_pendingWrite = 0;   // id in the write queue of the write awaited
    Sequence m_sequence = Sequence::CalibrationWrite;
    int m_readBacks = 0;
    bool m_itemReadInFlight = false;
    int m_itemByte = -1;       // the byte the last read brought, not yet taken
    unsigned m_itemReadRun = 0; // counts starts, so a read from an earlier one is dropped
};

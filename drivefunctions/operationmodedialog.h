#pragma once

#include <QDialog>
#include <QMap>
#include <QString>

#include <optional>

class MainWindow1;
class QCloseEvent;
class QRadioButton;
class QStandardItem;

namespace Ui
{
class operationModeDialog;
}

// The operating mode and torque direction of the drive, kept together in the
// operation-mode word 100A: bits 0-2 the mode, bit 4 the direction (1 CW,
// 0 CCW). "Ok" writes the whole word through the hub's request queue (code
// 6) and shows it in the table and the monitor's mode label; a write the
// drive never acknowledged puts both back.
class operationModeDialog : public QDialog
{
    Q_OBJECT

public:
    // parent is the monitor window, which owns the dialog and opens it.
    explicit operationModeDialog(MainWindow1 *parent);
    ~operationModeDialog() override;

    // Takes the highlight off all eight radios; their checked state stays.
    void resetModeTexts();

    // Style sheets: 0 the chosen item (blue text), 1 the others.
    QMap<int, QString> choiceStyles;
    // Mode number 0-7 to its name; all eight from construction on.
    QMap<int, QString> modeNames;
    MainWindow1 *owner = nullptr;

signals:
    // 2: an operation-mode request was queued.
    void emitSignal2(int code);

public slots:
    // Checks the radio of `mode` (0-7) and the box of `direction` (0 CCW,
    // 1 CW); other values leave them as they are. `reserved` is unused.
    void recSignal2(int mode, int direction, int reserved);
    void on_pushButton_clicked(); // "Ok"
    void on_pushButton_2_clicked(); // "Close"
    void on_radioButton_clicked(bool);
    void on_radioButton_2_clicked(bool);
    void on_radioButton_3_clicked(bool);
    void on_radioButton_4_clicked(bool);
    void on_radioButton_5_clicked(bool);
    void on_radioButton_6_clicked(bool);
    void on_radioButton_7_clicked(bool);
    void on_radioButton_8_clicked(bool);
    void on_checkBox_2_clicked(bool); // CW
    void on_checkBox_3_clicked(bool); // CCW

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void initModeNames();
    void writeOperationMode();
    void highlightRadio(int mode);
    void chooseDirection(bool clockwise);
    void requestFinished(int id, bool acknowledged);

    // What the table and the label show for one word: before the first
    // write still on its way (the drive's word), and what each write set.
    struct Shown {
        QString cellText;
        QString directionText; // column 3, in description mode
        std::optional<quint32> registerValue;
        QString labelText;
    };
    Shown shownNow() const;
    void display(const Shown &shown);
    Shown m_confirmed;
    QMap<int, Shown> m_outstanding; // request id -> what it set
    bool m_requestsConnected = false;
    QRadioButton *m_radios[8] = {};
    Ui::operationModeDialog *ui = nullptr;
};

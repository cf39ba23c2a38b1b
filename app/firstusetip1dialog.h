#pragma once

#include <QDialog>
#include <QString>

namespace Ui
{
class FirstUseTip1Dialog;
}

// What the stored first-use setting means: "12345678" is "don't prompt
// again"; absent (read as "error") is written as "0"; anything else shows
// the tip. Comparisons are case-sensitive.
struct FirstUseTipState {
    bool showTip;
    bool ticked;
    bool writeDefault;
};
FirstUseTipState firstUseTipState(const QString &stored);

// The text shown where the Windows program starts its USB driver installer:
// on Linux the drive needs no driver, only access to its USB device.
QString usbDriverSetupNotice();

// "Tips 1": the drive cannot be reached over USB on a new PC until the USB
// set-up is done. Shown once after the link is opened at start unless the
// user ticked "Don't prompt again"; the Help menu shows it at any time.
class FirstUseTip1Dialog : public QDialog
{
    Q_OBJECT
public:
    explicit FirstUseTip1Dialog(QWidget *parent = nullptr);
    ~FirstUseTip1Dialog() override;

    // Shows the tip unless it was switched off when the program started.
    void showFirstUseTip();

    static QString guidePath(); // in the working directory

    // Fixed at construction: a tick takes effect at the next start.
    bool showTip = true;
    bool tipShown = false; // shown by showFirstUseTip in this run
    Ui::FirstUseTip1Dialog *ui = nullptr;

public slots:
    void on_pushButton_clicked(); // "Open installation instructions and drivers"
    void on_checkBox_clicked(bool checked);
    void on_pushButton_2_clicked(); // "Ok"
};

#pragma once

#include <QWidget>

class MainMainWindow;
class QPushButton;
class QTimer;

namespace Ui
{
class PoPInforForm;
}

// The pop-up notice: a title, an icon and a text in MDI sub-window 11 of the
// shell. While it is open it keeps itself raised and placed near the top
// centre of the shell, every 100 ms, until the user closes it.
class PoPInforForm : public QWidget
{
    Q_OBJECT
public:
    explicit PoPInforForm(MainMainWindow *parent);
    ~PoPInforForm() override;

    // Mode 1 shows (the keep-raised timer runs), mode 0 hides (the timer
    // stops, so the notice stays hidden). The icon is the shell's business.
    void showPopup(int mode, int kind, const QString &title, const QString &text);
    // Places the notice at (W/2 - 150, H/4) of the shell and restarts the
    // keep-raised timer.
    void placePopup();

    QTimer *timer = nullptr;
    QPushButton *okButton = nullptr; // closes the notice
    MainMainWindow *owner = nullptr;
    Ui::PoPInforForm *ui = nullptr;

public slots:
    void set_time1();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // The text's size, then "OK" below its right end.
    void placeButton();
};

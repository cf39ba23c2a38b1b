#pragma once

#include <QMainWindow>

class MainMainWindow;

namespace Ui
{
class TongxinMainWindow;
}

// The communication-mode window: MDI sub-window 4 of the shell. It carries the
// link choice in window form; the link itself is chosen at start by the
// shell's modal link-choice dialog, so "连接" does nothing.
class TongxinMainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit TongxinMainWindow(QWidget *parent = nullptr);
    ~TongxinMainWindow() override;

    // 0 once a link is opened, 2 when the link is lost; nothing reads it.
    int choiceState = 0;

    MainMainWindow *mainMainWindow = nullptr;
    Ui::TongxinMainWindow *ui = nullptr;

public slots:
    void on_pushButton_clicked(); // "连接"
    void on_pushButton_2_clicked(); // "返回"

protected:
    void closeEvent(QCloseEvent *event) override;
};

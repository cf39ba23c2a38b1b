#pragma once

#include <QMainWindow>

class MainMainWindow;

namespace Ui
{
class HelpMainWindow;
}

// The help page: the maker's web address and buttons that open the
// program's manuals and the manual folder. It lives for the whole run;
// closing it only hides its sub-window.
class HelpMainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit HelpMainWindow(QWidget *parent = nullptr);
    ~HelpMainWindow() override;

    // The folder of the drive manuals under the working directory. The
    // doubled separator is kept: the file system takes it.
    static QString manualFolder();
    static QString softwareManualPath();
    static QString canopenManualPath();

    MainMainWindow *mainMainWindow = nullptr;
    Ui::HelpMainWindow *ui = nullptr;

public slots:
    void on_pushButton_clicked(); // 关闭
    void on_pushButton_2_clicked(); // software manual
    void on_pushButton_3_clicked(); // manual folder
    void on_pushButton_5_clicked(); // manual folder (button hidden)
    void on_pushButton_6_clicked(); // CANopen manual
    void on_pushButton_7_clicked(); // simple custom CAN manual (button hidden)

protected:
    void closeEvent(QCloseEvent *event) override;
};

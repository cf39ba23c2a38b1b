/*
 * Shows the communication-mode form as a window that is hidden rather than closed. The second
 * button goes through close, so it ends in closeEvent just as a close from outside does.
 */
#include "linkwindows/tongxinmainwindow.h"

#include "app/mainmainwindow.h"

#include "ui_tongxinmainwindow.h"

#include <QCloseEvent>

TongxinMainWindow::TongxinMainWindow(QWidget *parent)
    : QMainWindow(parent), mainMainWindow(qobject_cast<MainMainWindow *>(parent)),
      ui(new Ui::TongxinMainWindow)
{
    ui->setupUi(this);
    setWindowFlags(Qt::CustomizeWindowHint);
    setWindowTitle(QStringLiteral("  "));
    hide();
}

TongxinMainWindow::~TongxinMainWindow()
{
    delete ui;
}

void TongxinMainWindow::on_pushButton_clicked() { }

void TongxinMainWindow::on_pushButton_2_clicked()
{
    close();
}

void TongxinMainWindow::closeEvent(QCloseEvent *event)
{
    // With the event refused the window stays alive; the shell handles the sub-window, or the
    // window hides itself when its parent is no MainMainWindow.
    event->ignore();
    if (mainMainWindow)
        mainMainWindow->showSubWindow(0, this);
    else
        hide();
}

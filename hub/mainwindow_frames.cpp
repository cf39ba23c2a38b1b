// The table window's screenshot command. It sits on no bar or menu: the
// window carries it as a shortcut action.
#include "hub/mainwindow.h"
#include "hub/monitorfeed.h"

#include <QAction>

void MainWindow::createFramesAction()
{
    framesAction = new QAction(QStringLiteral("Screenshot"), this);
    framesAction->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_M));
    addAction(framesAction);
    connect(framesAction, &QAction::triggered, this, &MainWindow::framesActionClick);
}

void MainWindow::framesActionClick()
{
    emit monitorFeed->screenshotRequested();
}

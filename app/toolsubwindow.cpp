/*
 * Answers a close of the frame by closing the inner widget and hiding both, with the event itself
 * ignored.
 */
#include "app/toolsubwindow.h"

#include <QCloseEvent>

ToolSubWindow::ToolSubWindow(QWidget *widget)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    if (widget)
        setWidget(widget);
}

void ToolSubWindow::closeEvent(QCloseEvent *event)
{
    event->ignore();
    if (QWidget *w = widget())
        w->close();
    setVisible(false);
    if (QWidget *w = widget())
        w->setVisible(false);
}

#pragma once

#include <QMdiSubWindow>

// The MDI frame of one tool window. Tool windows live for the whole run and
// other windows keep raw pointers to them, so a close from the frame (title
// bar button, system menu, Ctrl+F4) never deletes anything: the window's own
// close handler runs (a notice stops its timer there), then frame and window
// are hidden and the next open shows them again.
class ToolSubWindow : public QMdiSubWindow
{
    Q_OBJECT
public:
    explicit ToolSubWindow(QWidget *widget);

protected:
    void closeEvent(QCloseEvent *event) override;
};

#pragma once

#include <QMainWindow>
#include <QMap>
#include <QPoint>

class MainWindow;
class MainWindow1;
class QProgressBar;
class QPushButton;
class QTimer;

namespace Ui {
class InitReadTableWindow;
}

// The small frameless window that shows the progress of a full table read
// started for the monitor, with Stop and Close. It has no title-bar buttons,
// so it is dragged by the left mouse button.
class InitReadTableWindow : public QMainWindow
{
    Q_OBJECT
public:
    InitReadTableWindow(MainWindow1 *owner, QWidget *parent);
    ~InitReadTableWindow() override;

    // Shows the table reads of `hub` (its signals), and makes Stop end them.
    void followTableRead(MainWindow *hub);

    QMap<int, QProgressBar *> progressBars;
    QMap<int, QPushButton *> buttons;
    QTimer *closeTimer = nullptr;
    QPoint dragOffset;
    bool dragging = false;

public slots:
    void on_pushButton_clicked();
    void on_pushButton_2_clicked();
    void setTimer1();
    void showReadStarted(int maximum);
    void showReadProgress(int count);
    // `end` is a MainWindow::ReadEnd; `rowsNotRead` counts the rows a read
    // that went to its end could not read (RowsNotRead).
    void showReadEnded(int end, int rowsNotRead = 0);

signals:
    // Stop was pressed: the read it shows is to end now.
    void stopRequested();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    Ui::InitReadTableWindow *ui;
    MainWindow1 *m_owner;
};

#pragma once

#include <QMainWindow>
#include <QMap>
#include <QPoint>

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

    QMap<int, QProgressBar *> progressBars;
    QMap<int, QPushButton *> buttons;
    QTimer *closeTimer = nullptr;
    QPoint dragOffset;
    bool dragging = false;

public slots:
    void on_pushButton_clicked();
    void on_pushButton_2_clicked();
    void setTimer1();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    Ui::InitReadTableWindow *ui;
    MainWindow1 *m_owner;
};

/*
 * Shows how far a table read has got, without doing any reading itself. followTableRead ties the
 * window to a hub: the start signal resets the bar and the Stop button, progress signals move the
 * bar, and the end signal writes the result on the button and starts the closing timer. Stop
 * travels the other way, as a signal that the hub side answers by interrupting the read. The mouse
 * handlers replace dragging by a title bar.
 */
#include "paramtable/initreadtablewindow.h"

#include "ui_initreadtablewindow.h"

#include "hub/mainwindow.h"

#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

InitReadTableWindow::InitReadTableWindow(MainWindow1 *owner, QWidget *parent)
    : QMainWindow(parent), ui(new Ui::InitReadTableWindow), m_owner(owner)
{
    ui->setupUi(this);
    setWindowFlags(Qt::CustomizeWindowHint);
    progressBars.insert(0, ui->progressBar);
    buttons.insert(0, ui->pushButton);

    closeTimer = new QTimer(this);
    closeTimer->setInterval(1000);
    connect(closeTimer, &QTimer::timeout, this, &InitReadTableWindow::setTimer1);

    setStyleSheet(QStringLiteral("background-color: rgb(232,232,232);"));
    ui->label_2->setText(QStringLiteral("Update Parameter ..."));
    ui->label->hide();
    ui->pushButton->setText(QStringLiteral("Stop"));
    ui->pushButton_2->setText(QStringLiteral("Close"));
    ui->pushButton->adjustSize();
    ui->pushButton_2->adjustSize();

    // A widget that already has a layout refuses a new one, so the old one has to go before
    // setLayout.
    delete ui->centralwidget->layout();
    ui->centralwidget->setLayout(ui->verticalLayout);
    // The layout came from a holder without margins: the window's own, and
    // the bar across the row between them.
    const int margin = style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
    ui->verticalLayout->setContentsMargins(margin, margin, margin, margin);
    ui->horizontalLayout_2->setStretchFactor(ui->progressBar, 1);
    resize(400, 140);
    setWindowTitle(QStringLiteral("Update Parameter Table......"));
    hide();
}

InitReadTableWindow::~InitReadTableWindow()
{
    delete ui;
}

// Call this once for a hub: a second call would connect each signal twice. The hub is the context
// of the Stop connection, so that connection ends with it, and the flag test makes a Stop without
// a running read do nothing.
void InitReadTableWindow::followTableRead(MainWindow *hub)
{
    connect(hub, &MainWindow::tableReadStarted, this, &InitReadTableWindow::showReadStarted);
    connect(hub, &MainWindow::tableReadProgress, this, &InitReadTableWindow::showReadProgress);
    connect(hub, &MainWindow::tableReadEnded, this, &InitReadTableWindow::showReadEnded);
    connect(this, &InitReadTableWindow::stopRequested, hub, [hub] {
        if (hub->readingTable)
            hub->finishTableRead(MainWindow::ReadEnd::Interrupted);
    });
}

void InitReadTableWindow::showReadStarted(int maximum)
{
    ui->progressBar->setValue(0);
    ui->progressBar->setMaximum(maximum);
    ui->pushButton->setText(QStringLiteral("Stop"));
    ui->pushButton->setEnabled(true);
    setWindowTitle(QStringLiteral("Update Parameter Table......"));
}

void InitReadTableWindow::showReadProgress(int count)
{
    // QProgressBar ignores a value outside its range, so a count above the maximum leaves the bar
    // where it was.
    ui->progressBar->setValue(count);
}

// Any value of end other than Completed and RowsNotRead is shown as an interruption. For
// RowsNotRead, 1 gives "1 row not read" and 3 gives "3 rows not read".
void InitReadTableWindow::showReadEnded(int end, int rowsNotRead)
{
    using ReadEnd = MainWindow::ReadEnd;
    if (end == int(ReadEnd::Completed)) {
        ui->pushButton->setText(QStringLiteral("Finished reading"));
        setWindowTitle(QStringLiteral("Update Parameter Table OK!"));
    } else if (end == int(ReadEnd::RowsNotRead)) {
        // Went to its end, but not every row holds the drive's value: neither
        // a success nor an interruption.
        const QString rows = rowsNotRead == 1 ? QStringLiteral("1 row")
                                              : QStringLiteral("%1 rows").arg(rowsNotRead);
        ui->pushButton->setText(QStringLiteral("%1 not read").arg(rows));
        setWindowTitle(QStringLiteral("Parameter table read ended with %1 not read").arg(rows));
    } else {
        ui->pushButton->setText(QStringLiteral("Read interrupted"));
        setWindowTitle(QStringLiteral("Parameter table read interrupted"));
    }
    // The button now carries the result, so it must no longer act as Stop.
    ui->pushButton->setEnabled(false);
    // A further end signal while the timer runs does not prolong the countdown.
    if (!closeTimer->isActive())
        closeTimer->start();
}

void InitReadTableWindow::on_pushButton_clicked()
{
    // The connected hub code runs within this emit, before the window closes.
    emit stopRequested();
    close();
}

// Closes without emitting stopRequested, so nothing here ends a read that is still running.
void InitReadTableWindow::on_pushButton_2_clicked()
{
    close();
}

void InitReadTableWindow::setTimer1()
{
    // The timer repeats, so it is stopped here or it would close the window again each second.
    if (closeTimer->isActive())
        closeTimer->stop();
    close();
}

void InitReadTableWindow::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        dragging = true;
    // Distance from the window's corner to the cursor. With the window at (100,100) and a press at
    // (130,110) it is (30,10); moving the cursor to (200,150) then puts the window at (170,140).
    dragOffset = event->globalPos() - pos();
}

void InitReadTableWindow::mouseReleaseEvent(QMouseEvent *)
{
    dragging = false;
}

void InitReadTableWindow::mouseMoveEvent(QMouseEvent *event)
{
    if (dragging)
        move(event->globalPos() - dragOffset);
}

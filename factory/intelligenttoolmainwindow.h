#pragma once

#include "link/exchangeoutcome.h"

#include <QDialog>

#include <QMainWindow>

#include <cstdint>

class MainWindow;
class QAction;
class QTextEdit;
class QTimer;
class QToolBar;

namespace Ui {
class IntelligenttoolMainWindow;
class IntelligenttoolchooseDialog;
} // namespace Ui

// Which board the fixture test runs on: 0 power board, 1 control board, 2
// and 3 reserved; 666 in the chooser means nothing was chosen.
enum FixtureTestKind { PowerBoard = 0, ControlBoard = 1, NothingChosen = 666 };

class IntelligenttoolchooseDialog : public QDialog
{
    Q_OBJECT
public:
    explicit IntelligenttoolchooseDialog(QWidget *parent);
    ~IntelligenttoolchooseDialog() override;
    Ui::IntelligenttoolchooseDialog *ui = nullptr;
    int chosenKind = NothingChosen;
public slots:
    void on_pushButton_clicked();
};

// The drive's built-in test of one board on a production fixture: a start
// code into 0x1024, then the result word of 0x138C/0x138D polled every 90 ms
// until the drive clears its running bit, then one line per fault or one
// line that the board passed.
class IntelligenttoolMainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit IntelligenttoolMainWindow(MainWindow *owner);
    ~IntelligenttoolMainWindow() override;

    void enableTestTab(int kind);
    void writePara(const QString &address, const QString &value);
    void stopFixtureTest(int kind);
    void appendResultLine(const QString &text, int colour);
    void appendResultLineTo(const QString &text, int colour, QTextEdit *edit);

    MainWindow *paraTableWindow = nullptr;
    IntelligenttoolchooseDialog *chooseDialog = nullptr;
    int testRunning = 0;
    int testKind = PowerBoard;
    int dotsStep = 0;
    QAction *chooseAction = nullptr;
    QToolBar *toolBar = nullptr;
    QTimer *resultTimer = nullptr;
    QTimer *dotsTimer = nullptr;
    std::uint32_t testResult = 0;
    Ui::IntelligenttoolMainWindow *ui = nullptr;

public slots:
    void m_monitorAction_clicked();
    void set_time1();
    void set_time2();
    void on_pushButton_clicked();
    void on_pushButton_2_clicked();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createChooseAction();
    void startOrStop(int kind);
    QTextEdit *resultEdit(int kind) const;
    void takeResult(int kind, const ExchangeOutcome &out);

    bool m_resultReadInFlight = false;
};

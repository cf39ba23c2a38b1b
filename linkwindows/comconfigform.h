#pragma once

#include <QWidget>

class MainWindow;

namespace Ui
{
class ComConfigForm;
}

// The link choice (USB or RS485/RS422) in window form: MDI sub-window 9,
// owned by the parameter-table window. Nothing shows it; closing it only
// hides its sub-window.
class ComConfigForm : public QWidget
{
    Q_OBJECT
public:
    explicit ComConfigForm(QWidget *parent = nullptr);
    ~ComConfigForm() override;

    MainWindow *paraTableWindow = nullptr;
    Ui::ComConfigForm *ui = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
};

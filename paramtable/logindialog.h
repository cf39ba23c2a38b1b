#pragma once

#include <QDialog>

class MainWindow;
class QThread;

namespace Ui
{
class loginDialog;
}

// The backstage sign-in dialog of the parameter table. A good account and
// password report true through emitIsLogin and hide the dialog; closing it
// without success reports false.
class loginDialog : public QDialog
{
    Q_OBJECT
public:
    explicit loginDialog(QWidget *parent = nullptr);
    ~loginDialog() override;

    bool eventFilter(QObject *watched, QEvent *event) override;
    // A typed password is being checked (off the GUI thread).
    bool checkingPassword() const { return m_check != nullptr; }

    MainWindow *owner = nullptr;
    bool signedInFlag = false;
    // After a wrong pair the sign-in button rests this long (ms).
    int wrongPasswordPauseMs = 1000;
    Ui::loginDialog *ui = nullptr;

signals:
    void emitIsLogin(bool signedIn);

public slots:
    void on_pushButton_clicked();
    void lineEdit_2ReturnPressed();
    void lineEditReturnPressed();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void holdBackSignIn();
    void finishSignIn(bool ok, const QString &password, const QString &stored);

    QThread *m_check = nullptr;
};

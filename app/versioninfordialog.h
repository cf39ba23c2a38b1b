#pragma once

#include <QDialog>

class MainWindow;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QTextEdit;
class QVBoxLayout;

// The form of the version dialog, laid out in code.
class Ui_VersionInforDialog
{
public:
    QHBoxLayout *horizontalLayout = nullptr;
    QGroupBox *groupBox = nullptr;
    QVBoxLayout *verticalLayout_2 = nullptr;
    QVBoxLayout *verticalLayout = nullptr;
    QLabel *label_2 = nullptr;
    QTextEdit *textEdit = nullptr;

    void setupUi(QDialog *dialog);
    void retranslateUi(QDialog *dialog);
};

// Names the connected drive's model and shows its version, serial and
// production data. It never talks to the drive: every refresh reads the
// identification registers out of the parameter table that the poll keeps
// current.
class VersionInforDialog : public QDialog
{
    Q_OBJECT
public:
    explicit VersionInforDialog(QWidget *parent = nullptr);
    ~VersionInforDialog() override;

    // Refreshes the dialog and MainWindow::driveModelText from the table.
    // The text is working storage only: its content is replaced.
    void showDriveVersion(QString *text);

    MainWindow *paraTableWindow = nullptr;
    Ui_VersionInforDialog *ui = nullptr;

private:
    void fitToText();

    QString m_shownVersionText; // what the text box holds
};

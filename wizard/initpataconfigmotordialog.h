#pragma once

#include "wizard/initcatalogue.h"

#include <QDialog>
#include <QMap>
#include <QString>

#include <memory>

class MainWindow;
class QPushButton;
class QRadioButton;

// Chooses the initial parameter set that the table's "&Initialize" loads:
// one radio button per set of the drive model, read once at creation from
// Init_Parameter_Config_Motor.xlsx in the program's data folder (the working
// directory's "file", else the one beside the program). OK sets the hub's
// initWorkbookPath to the chosen set's workbook.
class InitPataConfigMotorDialog : public QDialog
{
    Q_OBJECT
public:
    explicit InitPataConfigMotorDialog(QWidget *parent = nullptr);
    ~InitPataConfigMotorDialog() override;

    // The full path of a set's file name, or an empty text when the name is
    // empty, absolute, or leads out of the "file" folder of the working
    // directory (a name from a workbook never chooses a path elsewhere).
    static QString setPath(const QString &workingDirectory, const QString &fileName);

    // Reads the catalogue from the data folder now (the constructor does it
    // once).
    void loadInitWorkbook();
    // Replaces the radio buttons by the sets of the model, checks set 0 and
    // fits the dialog to them.
    void buildInitChoices();

    MainWindow *mainWindow = nullptr;
    QMap<int, QRadioButton *> choiceButtons;
    InitParameterSet parameterSet;
    bool confirmed = false;
    // Why the catalogue gave no usable set ("" when it did); OK then says so
    // and confirms nothing.
    QString catalogueProblem;
    QPushButton *okButton() const;
    QPushButton *cancelButton() const;

private slots:
    void on_pushButton_clicked();
    void on_pushButton_2_clicked();
    void _radioButton_clicked_(bool checked);

private:
    struct Buttons;
    std::unique_ptr<Buttons> m_buttons;
};

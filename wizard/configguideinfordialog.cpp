/*
 * Asks which way the wizard should go and passes the answer on. Ok stores the choice in the
 * wizard's guideMode, hides the dialog and calls back into the wizard, while the check box sets
 * noPromptAgain in the wizard directly.
 */
#include "wizard/configguideinfordialog.h"

#include "ui_configguideinfordialog.h"
#include "wizard/wizardmainwindow.h"

#include <QTextDocument>

ConfigGuideInforDialog::ConfigGuideInforDialog(WizardMainWindow *wizard)
    : QDialog(wizard), ui(new Ui_ConfigGuideInforDialog), m_wizard(wizard)
{
    // Also connects the on_... slots by object name, so renaming a slot or its form object on one
    // side only cuts the connection.
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("Tips"));
    setFixedSize(420, 218);
    ui->textEdit->setText(QStringLiteral(
        "1. For the first time matching the motor, please select 1;\n2. For customers "
        "unfamiliar with motor drive, please select 1;\n3. Please select 2 to configure some "
        "application parameters"));
    ui->radioButton->setText(QStringLiteral("1. First matching motor and drive"));
    ui->radioButton->setChecked(true);
    ui->radioButton_2->setText(QStringLiteral("2. Skilled engineers choose me"));
    ui->checkBox->setText(QStringLiteral("This use is not prompted"));
    ui->pushButton->setText(QStringLiteral("Ok"));
    // The English texts are longer than the form's: the notes in the form's
    // 9 pt with a little more height, the box as wide as its text.
    QFont notes = ui->textEdit->font();
    notes.setPointSize(9);
    ui->textEdit->setFont(notes);
    ui->textEdit->document()->setDocumentMargin(2);
    ui->textEdit->resize(ui->textEdit->width(), 60);
    ui->checkBox->adjustSize();
}

ConfigGuideInforDialog::~ConfigGuideInforDialog()
{
    delete ui;
}

void ConfigGuideInforDialog::on_pushButton_clicked()
{
    // The mode is stored before askStartGuide() is called, so the wizard already holds it there.
    if (ui->radioButton->isChecked())
        m_wizard->guideMode = 0;
    else if (ui->radioButton_2->isChecked())
        m_wizard->guideMode = 1;
    else
        return;
    hide();
    m_wizard->askStartGuide();
}

void ConfigGuideInforDialog::on_checkBox_clicked(bool checked)
{
    // Stored on the click itself, so it stands even when the dialog is closed without Ok.
    m_wizard->noPromptAgain = checked;
}

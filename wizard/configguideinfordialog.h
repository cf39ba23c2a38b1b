#pragma once

#include <QDialog>

class Ui_ConfigGuideInforDialog;
class WizardMainWindow;

// Asked when the wizard starts: guided first matching (one step at a time)
// or all steps open for a skilled engineer.
class ConfigGuideInforDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ConfigGuideInforDialog(WizardMainWindow *wizard);
    ~ConfigGuideInforDialog() override;
    Ui_ConfigGuideInforDialog *ui = nullptr;

private slots:
    void on_pushButton_clicked();
    void on_checkBox_clicked(bool checked);

private:
    WizardMainWindow *m_wizard = nullptr;
};

#pragma once

#include <QDialog>
#include <QMap>

class QLabel;
class QTimer;

namespace Ui
{
class InformationDialog;
}

// One short line with an "OK" button, shown as a panel inside its owner
// window; it closes itself one second after it is shown and is reused for
// the next message. The owner writes the text into labels[0] and places the
// panel before calling showBriefly().
class InformationDialog : public QDialog
{
    Q_OBJECT
public:
    explicit InformationDialog(QWidget *parent = nullptr);
    ~InformationDialog() override;

    // Shows the panel; a call while it is shown does not extend the second.
    void showBriefly();
    // `text` in the panel, placed near the top middle of `over`, shown
    // briefly; nothing without `over`.
    void showOver(const QWidget *over, const QString &text);

    QTimer *closeTimer = nullptr;
    QMap<int, QLabel *> labels; // 0: the message
    Ui::InformationDialog *ui = nullptr;

public slots:
    void on_pushButton_clicked();
    void setTimer1();
};

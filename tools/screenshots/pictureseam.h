#pragma once

#include "app/dialogseam.h"

#include <QHash>
#include <QQueue>

#include <functional>

class PictureBook;

// The dialog seam of the picture run: every modal dialog and box the program
// asks for is shown, painted and taken into the book before it is answered.
// Dialogs answer from the queued scripts (run after the picture), else they
// are rejected; choices answer from their queue, else they are closed;
// boxes answer No or Cancel where they offer it, so that no
// question changes anything; file questions are cancelled. Notices go to
// the shell's notice window as in the program.
class PictureSeam : public DialogSeam
{
public:
    explicit PictureSeam(PictureBook &book); // installs itself
    ~PictureSeam() override; // restores the widget seam

    QQueue<std::function<int(QDialog *)>> dialogAnswers;
    // Indices of the buttons that answer the next choices; -1 (closed) when
    // none is queued.
    QQueue<int> choiceAnswers;
    // Names the pictures of boxes and of dialogs without a name of their own.
    QString step;
    // File names of the exec'd dialogs, by class name.
    QHash<QString, QString> dialogNames;
    int shown = 0; // pictures offered while the current step ran

    BoxButtons box(QWidget *parent, BoxKind kind, const QString &title, const QString &text,
        BoxButtons buttons, BoxButtons defaultButton) override;
    int choice(QWidget *parent, BoxKind kind, const QString &title, const QString &text,
        const QStringList &buttonTexts) override;
    void notice(NoticeKind kind, const QString &title, const QString &text) override;
    QString saveFileName(QWidget *parent, const QString &caption, const QString &dir,
        const QString &filter) override;
    QString openFileName(QWidget *parent, const QString &caption, const QString &dir,
        const QString &filter) override;
    int execDialog(QDialog *dialog) override;

private:
    void picture(QWidget *window, const QString &name);

    PictureBook &book;
    WidgetDialogSeam widgets;
};

#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>

class QDialog;
class QWidget;

// Every message box, question, file dialog and modal dialog of the program goes
// through the installed seam. The program installs nothing and gets real
// widgets; tests install a recording seam that keeps the exact texts and gives
// scripted answers, because a modal QMessageBox::exec would block them.
enum class BoxKind { Critical, Warning, Information, Question };

// Icon of a pop-up notice, numbered as the callers pass it.
enum class NoticeKind { Error = 0, Warning = 1, Information = 2 };

class DialogSeam
{
public:
    virtual ~DialogSeam() = default;

    virtual QMessageBox::StandardButton box(QWidget *parent, BoxKind kind, const QString &title,
                                            const QString &text,
                                            QMessageBox::StandardButtons buttons,
                                            QMessageBox::StandardButton defaultButton) = 0;
    // A box with buttons of given texts; returns the index of the pressed one,
    // -1 when the box was closed without a choice.
    virtual int choice(QWidget *parent, BoxKind kind, const QString &title, const QString &text,
                       const QStringList &buttonTexts) = 0;
    // A non-modal pop-up notice (error, warning or information icon).
    virtual void notice(NoticeKind kind, const QString &title, const QString &text) = 0;
    virtual QString saveFileName(QWidget *parent, const QString &caption, const QString &dir,
                                 const QString &filter) = 0;
    virtual QString openFileName(QWidget *parent, const QString &caption, const QString &dir,
                                 const QString &filter) = 0;
    virtual int execDialog(QDialog *dialog) = 0;
};

// The seam of the running program: real boxes and dialogs.
class WidgetDialogSeam : public DialogSeam
{
public:
    QMessageBox::StandardButton box(QWidget *parent, BoxKind kind, const QString &title,
                                    const QString &text, QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton defaultButton) override;
    int choice(QWidget *parent, BoxKind kind, const QString &title, const QString &text,
               const QStringList &buttonTexts) override;
    void notice(NoticeKind kind, const QString &title, const QString &text) override;
    QString saveFileName(QWidget *parent, const QString &caption, const QString &dir,
                         const QString &filter) override;
    QString openFileName(QWidget *parent, const QString &caption, const QString &dir,
                         const QString &filter) override;
    int execDialog(QDialog *dialog) override;

    // The shell shows pop-up notices in its own notice window; until one is
    // installed a non-modal message box stands in.
    using NoticeHandler = std::function<void(NoticeKind, const QString &, const QString &)>;
    static void setNoticeHandler(NoticeHandler handler);
};

namespace dialogs {

DialogSeam &seam();
// nullptr restores the widget seam. The seam is not owned.
void install(DialogSeam *seam);

QMessageBox::StandardButton critical(QWidget *parent, const QString &title, const QString &text,
                                     QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                     QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
QMessageBox::StandardButton warning(QWidget *parent, const QString &title, const QString &text,
                                    QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
QMessageBox::StandardButton information(QWidget *parent, const QString &title, const QString &text,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
QMessageBox::StandardButton question(QWidget *parent, const QString &title, const QString &text,
                                     QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
int choice(QWidget *parent, BoxKind kind, const QString &title, const QString &text,
           const QStringList &buttonTexts);
void notice(NoticeKind kind, const QString &title, const QString &text);
QString saveFileName(QWidget *parent, const QString &caption, const QString &dir = QString(),
                     const QString &filter = QString());
QString openFileName(QWidget *parent, const QString &caption, const QString &dir = QString(),
                     const QString &filter = QString());
int exec(QDialog *dialog);

} // namespace dialogs

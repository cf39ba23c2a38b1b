#pragma once

#include <QString>
#include <QStringList>

class QDialog;
class QWidget;

// Every message box, question, file dialog and modal dialog of the program goes
// through the installed seam. The program's windows install the widget seam
// (app/dialogseam.h) and get real boxes; tests install a recording seam that
// keeps the exact texts and gives scripted answers, because a modal
// QMessageBox::exec would block them. This side has no widget, so the drive
// jobs and the table can ask for a box without including one.
enum class BoxKind { Critical, Warning, Information, Question };

// Icon of a pop-up notice, numbered as the callers pass it.
enum class NoticeKind { Error = 0, Warning = 1, Information = 2 };

// A box's buttons, numbered as QMessageBox::StandardButton numbers them, so
// the widget seam passes them on unchanged.
using BoxButtons = unsigned;
namespace boxbutton {
constexpr BoxButtons NoButton = 0x00000000;
constexpr BoxButtons Ok = 0x00000400;
} // namespace boxbutton

class DialogSeam
{
public:
    virtual ~DialogSeam() = default;

    // Returns the button pressed (one of `buttons`).
    virtual BoxButtons box(QWidget *parent, BoxKind kind, const QString &title,
                           const QString &text, BoxButtons buttons, BoxButtons defaultButton) = 0;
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

namespace dialogs {

DialogSeam &seam();
// nullptr restores the default seam. The seam is not owned.
void install(DialogSeam *seam);
// The seam used while none is installed: the widget seam, which the windows
// set as soon as they are linked in. A program without windows (a bench, a
// fuzz target) writes its boxes to the log instead.
void setDefaultSeam(DialogSeam *seam);

// A box with one Ok button, for what is told and needs no answer.
void critical(QWidget *parent, const QString &title, const QString &text);
void warning(QWidget *parent, const QString &title, const QString &text);
void information(QWidget *parent, const QString &title, const QString &text);
int choice(QWidget *parent, BoxKind kind, const QString &title, const QString &text,
           const QStringList &buttonTexts);
void notice(NoticeKind kind, const QString &title, const QString &text);
QString saveFileName(QWidget *parent, const QString &caption, const QString &dir = QString(),
                     const QString &filter = QString());
QString openFileName(QWidget *parent, const QString &caption, const QString &dir = QString(),
                     const QString &filter = QString());
int exec(QDialog *dialog);

} // namespace dialogs

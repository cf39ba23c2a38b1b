/*
 * Forwards each dialog request to one current DialogSeam, looked up afresh at every call, so a
 * seam swapped in later takes effect at once. The free functions keep no state of their own; the
 * choice rests on two pointers, with a log-only object behind them, so a request has a receiver
 * even before anything is set. A seam must stay alive for as long as either pointer names it.
 */
#include "seam/dialogseam.h"

#include <QDebug>

namespace {

// The answers of no window: each box goes to the log and takes its default.
class LogSeam : public DialogSeam
{
public:
    BoxButtons box(QWidget *, BoxKind, const QString &title, const QString &text,
                   BoxButtons buttons, BoxButtons defaultButton) override
    {
        qWarning().noquote() << title << ':' << text;
        if (defaultButton != boxbutton::NoButton)
            return defaultButton;
        // Without a default the answer is the lowest set bit of `buttons`: for 0x4400, ~buttons +
        // 1 is 0xFFFFBC00, and the AND leaves 0x0400. An empty set is caught first, since the same
        // sum would give 0, which is no button.
        return buttons == boxbutton::NoButton ? boxbutton::Ok : buttons & (~buttons + 1);
    }
    int choice(QWidget *, BoxKind, const QString &title, const QString &text,
               const QStringList &) override
    {
        qWarning().noquote() << title << ':' << text;
        return -1;
    }
    void notice(NoticeKind, const QString &title, const QString &text) override
    {
        qWarning().noquote() << title << ':' << text;
    }
    QString saveFileName(QWidget *, const QString &, const QString &, const QString &) override
    {
        // A null string is also what QFileDialog returns on cancel, so callers take their cancel
        // path.
        return {};
    }
    QString openFileName(QWidget *, const QString &, const QString &, const QString &) override
    {
        return {};
    }
    // 0 is QDialog::Rejected: the dialog is not run and the caller sees it as dismissed.
    int execDialog(QDialog *) override { return 0; }
};

LogSeam logSeam;
DialogSeam *installed = nullptr;
DialogSeam *fallback = nullptr;

} // namespace

namespace dialogs {

DialogSeam &seam()
{
    // The installed seam wins whatever the order of calls: a default set afterwards does not
    // displace it.
    if (installed)
        return *installed;
    return fallback ? *fallback : logSeam;
}

void install(DialogSeam *s)
{
    installed = s;
}

void setDefaultSeam(DialogSeam *s)
{
    fallback = s;
}

void critical(QWidget *parent, const QString &title, const QString &text)
{
    // The answer is dropped, as Ok is the only button. NoButton as the default sends the log seam
    // to its lowest-bit rule, which gives Ok.
    seam().box(parent, BoxKind::Critical, title, text, boxbutton::Ok, boxbutton::NoButton);
}

void warning(QWidget *parent, const QString &title, const QString &text)
{
    seam().box(parent, BoxKind::Warning, title, text, boxbutton::Ok, boxbutton::NoButton);
}

void information(QWidget *parent, const QString &title, const QString &text)
{
    seam().box(parent, BoxKind::Information, title, text, boxbutton::Ok, boxbutton::NoButton);
}

int choice(QWidget *parent, BoxKind kind, const QString &title, const QString &text,
           const QStringList &buttonTexts)
{
    return seam().choice(parent, kind, title, text, buttonTexts);
}

void notice(NoticeKind kind, const QString &title, const QString &text)
{
    seam().notice(kind, title, text);
}

QString saveFileName(QWidget *parent, const QString &caption, const QString &dir,
                     const QString &filter)
{
    return seam().saveFileName(parent, caption, dir, filter);
}

QString openFileName(QWidget *parent, const QString &caption, const QString &dir,
                     const QString &filter)
{
    return seam().openFileName(parent, caption, dir, filter);
}

int exec(QDialog *dialog)
{
    return seam().execDialog(dialog);
}

} // namespace dialogs

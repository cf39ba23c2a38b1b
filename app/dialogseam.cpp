/*
 * Shows message boxes, notices and file dialogs with real Qt widgets behind the DialogSeam
 * interface. A static initializer registers the one WidgetDialogSeam as the default seam. The
 * functions in dialogs convert Qt button values and go through ask() to whatever dialogs::seam()
 * returns, so they reach the widgets here only while that is the widget seam. Notices take their
 * own path: to the installed handler, or else to a non-modal box.
 */
#include "app/dialogseam.h"

#include <QDialog>
#include <QFileDialog>
#include <QPushButton>

namespace {

// Shared by the whole program and empty at first; notice() tests it on each call, so a handler can
// be set or cleared at any time.
WidgetDialogSeam::NoticeHandler noticeHandler;

WidgetDialogSeam &widgetSeam()
{
    // Built on first use, so it exists when the initializer below takes its address, and that
    // address stays valid until the program ends.
    static WidgetDialogSeam seam;
    return seam;
}

// Linked into every program that has windows, so each of them gets real
// boxes without installing anything.
const bool widgetSeamIsDefault = [] {
    dialogs::setDefaultSeam(&widgetSeam());
    return true;
}();

QMessageBox::Icon iconOf(BoxKind kind)
{
    switch (kind) {
    case BoxKind::Critical:
        return QMessageBox::Critical;
    case BoxKind::Warning:
        return QMessageBox::Warning;
    case BoxKind::Information:
        return QMessageBox::Information;
    case BoxKind::Question:
        return QMessageBox::Question;
    }
    // Reached only for a value outside the listed kinds, since each case returns.
    return QMessageBox::NoIcon;
}

// The buttons cross the seam as plain BoxButtons numbers and are cast back without translation, so
// the seam's button values must equal those of QMessageBox.
QMessageBox::StandardButton ask(QWidget *parent, BoxKind kind, const QString &title,
                                const QString &text, QMessageBox::StandardButtons buttons,
                                QMessageBox::StandardButton defaultButton)
{
    return QMessageBox::StandardButton(dialogs::seam().box(parent, kind, title, text,
                                                           BoxButtons(buttons),
                                                           BoxButtons(defaultButton)));
}

// Texts carry file names, paths, cells and drive texts: a name such as
// "<font size=7>SAFE" must read as written, never be rendered.
void showPlainText(QMessageBox *box, const QString &text)
{
    box->setTextFormat(Qt::PlainText);
    box->setText(text);
}

} // namespace

BoxButtons WidgetDialogSeam::box(QWidget *parent, BoxKind kind, const QString &title,
                                 const QString &text, BoxButtons buttons, BoxButtons defaultButton)
{
    // A box always has a button to close it.
    if (buttons == boxbutton::NoButton)
        buttons = boxbutton::Ok;
    // The text is left empty here so that showPlainText can fix the format before any text is set.
    QMessageBox box(iconOf(kind), title, QString(), QMessageBox::StandardButtons(int(buttons)),
                    parent);
    showPlainText(&box, text);
    box.setDefaultButton(QMessageBox::StandardButton(defaultButton));
    return BoxButtons(box.exec());
}

// Returns the position of the clicked button in buttonTexts: with the texts "Keep" and "Replace",
// a click on "Replace" gives 1. The list keeps the order of the texts, however the box arranges
// its buttons.
int WidgetDialogSeam::choice(QWidget *parent, BoxKind kind, const QString &title,
                             const QString &text, const QStringList &buttonTexts)
{
    QMessageBox box(iconOf(kind), title, QString(), QMessageBox::NoButton, parent);
    showPlainText(&box, text);
    QList<QAbstractButton *> buttons;
    for (const QString &t : buttonTexts)
        buttons << box.addButton(t, QMessageBox::AcceptRole);
    // This Ok button only lets the user close the box. It is not added to the list, so clicking it
    // returns -1.
    if (buttons.isEmpty())
        box.addButton(QMessageBox::Ok);
    box.exec();
    return buttons.indexOf(box.clickedButton());
}

// Does not wait for the user in the message box path: show() returns at once and the box lives on.
void WidgetDialogSeam::notice(NoticeKind kind, const QString &title, const QString &text)
{
    if (noticeHandler) {
        noticeHandler(kind, title, text);
        return;
    }
    // Must be on the heap, since it outlives this call. It has no parent, so WA_DeleteOnClose
    // below is what frees it.
    auto *box = new QMessageBox(kind == NoticeKind::Error     ? QMessageBox::Critical
                                : kind == NoticeKind::Warning ? QMessageBox::Warning
                                                              : QMessageBox::Information,
                                title, QString());
    showPlainText(box, text);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}

QString WidgetDialogSeam::saveFileName(QWidget *parent, const QString &caption,
                                       const QString &dir, const QString &filter)
{
    // An empty string means the user cancelled.
    return QFileDialog::getSaveFileName(parent, caption, dir, filter);
}

QString WidgetDialogSeam::openFileName(QWidget *parent, const QString &caption,
                                       const QString &dir, const QString &filter)
{
    return QFileDialog::getOpenFileName(parent, caption, dir, filter);
}

// Blocks until the dialog closes and returns its result code; the dialog stays the caller's to
// delete.
int WidgetDialogSeam::execDialog(QDialog *dialog)
{
    return dialog->exec();
}

// Static, so it acts on the program's one handler. An empty function brings the message box back.
void WidgetDialogSeam::setNoticeHandler(NoticeHandler handler)
{
    noticeHandler = std::move(handler);
}

namespace dialogs {

// This function and the three below differ only in the BoxKind they pass, which decides the icon.
QMessageBox::StandardButton critical(QWidget *parent, const QString &title, const QString &text,
                                     QMessageBox::StandardButtons buttons,
                                     QMessageBox::StandardButton defaultButton)
{
    return ask(parent, BoxKind::Critical, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton warning(QWidget *parent, const QString &title, const QString &text,
                                    QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton defaultButton)
{
    return ask(parent, BoxKind::Warning, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton information(QWidget *parent, const QString &title,
                                        const QString &text, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton)
{
    return ask(parent, BoxKind::Information, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton question(QWidget *parent, const QString &title, const QString &text,
                                     QMessageBox::StandardButtons buttons,
                                     QMessageBox::StandardButton defaultButton)
{
    return ask(parent, BoxKind::Question, title, text, buttons, defaultButton);
}

} // namespace dialogs

#include "app/dialogseam.h"

#include <QDialog>
#include <QFileDialog>
#include <QPushButton>

namespace {

WidgetDialogSeam &widgetSeam()
{
    static WidgetDialogSeam seam;
    return seam;
}

DialogSeam *installed = nullptr;
WidgetDialogSeam::NoticeHandler noticeHandler;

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
    return QMessageBox::NoIcon;
}

// Texts carry file names, paths, cells and drive texts: a name such as
// "<font size=7>SAFE" must read as written, never be rendered.
void showPlainText(QMessageBox *box, const QString &text)
{
    box->setTextFormat(Qt::PlainText);
    box->setText(text);
}

} // namespace

QMessageBox::StandardButton WidgetDialogSeam::box(QWidget *parent, BoxKind kind,
                                                  const QString &title, const QString &text,
                                                  QMessageBox::StandardButtons buttons,
                                                  QMessageBox::StandardButton defaultButton)
{
    // A box always has a button to close it.
    if (buttons == QMessageBox::NoButton)
        buttons = QMessageBox::Ok;
    QMessageBox box(iconOf(kind), title, QString(), buttons, parent);
    showPlainText(&box, text);
    box.setDefaultButton(defaultButton);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

int WidgetDialogSeam::choice(QWidget *parent, BoxKind kind, const QString &title,
                             const QString &text, const QStringList &buttonTexts)
{
    QMessageBox box(iconOf(kind), title, QString(), QMessageBox::NoButton, parent);
    showPlainText(&box, text);
    QList<QAbstractButton *> buttons;
    for (const QString &t : buttonTexts)
        buttons << box.addButton(t, QMessageBox::AcceptRole);
    if (buttons.isEmpty())
        box.addButton(QMessageBox::Ok);
    box.exec();
    return buttons.indexOf(box.clickedButton());
}

void WidgetDialogSeam::notice(NoticeKind kind, const QString &title, const QString &text)
{
    if (noticeHandler) {
        noticeHandler(kind, title, text);
        return;
    }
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
    return QFileDialog::getSaveFileName(parent, caption, dir, filter);
}

QString WidgetDialogSeam::openFileName(QWidget *parent, const QString &caption,
                                       const QString &dir, const QString &filter)
{
    return QFileDialog::getOpenFileName(parent, caption, dir, filter);
}

int WidgetDialogSeam::execDialog(QDialog *dialog)
{
    return dialog->exec();
}

void WidgetDialogSeam::setNoticeHandler(NoticeHandler handler)
{
    noticeHandler = std::move(handler);
}

namespace dialogs {

DialogSeam &seam()
{
    return installed ? *installed : widgetSeam();
}

void install(DialogSeam *s)
{
    installed = s;
}

QMessageBox::StandardButton critical(QWidget *parent, const QString &title, const QString &text,
                                     QMessageBox::StandardButtons buttons,
                                     QMessageBox::StandardButton defaultButton)
{
    return seam().box(parent, BoxKind::Critical, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton warning(QWidget *parent, const QString &title, const QString &text,
                                    QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton defaultButton)
{
    return seam().box(parent, BoxKind::Warning, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton information(QWidget *parent, const QString &title,
                                        const QString &text, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton)
{
    return seam().box(parent, BoxKind::Information, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton question(QWidget *parent, const QString &title, const QString &text,
                                     QMessageBox::StandardButtons buttons,
                                     QMessageBox::StandardButton defaultButton)
{
    return seam().box(parent, BoxKind::Question, title, text, buttons, defaultButton);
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

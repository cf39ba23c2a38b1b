#pragma once

#include "seam/dialogseam.h"

#include <QMessageBox>

#include <functional>

// The seam of the running program: real boxes and dialogs. It is the default
// seam of every program that links the windows.
class WidgetDialogSeam : public DialogSeam
{
public:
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

    // The shell shows pop-up notices in its own notice window; until one is
    // installed a non-modal message box stands in.
    using NoticeHandler = std::function<void(NoticeKind, const QString &, const QString &)>;
    static void setNoticeHandler(NoticeHandler handler);
};

namespace dialogs {

// Boxes whose buttons a window chooses and whose answer it reads.
QMessageBox::StandardButton critical(QWidget *parent, const QString &title, const QString &text,
                                     QMessageBox::StandardButtons buttons,
                                     QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
QMessageBox::StandardButton warning(QWidget *parent, const QString &title, const QString &text,
                                    QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
QMessageBox::StandardButton information(QWidget *parent, const QString &title, const QString &text,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
QMessageBox::StandardButton question(QWidget *parent, const QString &title, const QString &text,
                                     QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

} // namespace dialogs

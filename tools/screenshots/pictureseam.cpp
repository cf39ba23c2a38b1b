/*
 * Stands in for the program's dialogs while pictures are taken: it shows a box or dialog without
 * running it modally, lets the event loop turn, hands the window to the book and then returns an
 * answer. Boxes are answered by a fixed preference, choices and dialogs from queues used up front
 * to back. The step text goes into the picture names, so it has to be set before the program opens
 * the window.
 */
#include "pictureseam.h"

#include "picturebook.h"

#include <QDialog>
#include <QPushButton>

#include <cstdio>

namespace
{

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

void logMessage(const char *what, const QString &title, const QString &text)
{
    QString oneLine = text;
    oneLine.replace(QLatin1Char('\n'), QLatin1Char(' '));
    std::fprintf(
        stderr, "screenshots: %s \"%s\": %s\n", what, qPrintable(title), qPrintable(oneLine));
}

} // namespace

PictureSeam::PictureSeam(PictureBook &book_) : book(book_)
{
    dialogs::install(this);
}

PictureSeam::~PictureSeam()
{
    dialogs::install(nullptr);
}

void PictureSeam::picture(QWidget *window, const QString &name)
{
    // Counts a window even if the book already holds its name and does not take it again.
    ++shown;
    window->show();
    window->raise();
    // show() alone does not paint; the window gets 300 ms of event loop to lay out and draw itself
    // before the grab.
    settle(300);
    book.take(window, name);
}

BoxButtons PictureSeam::box(QWidget *parent, BoxKind kind, const QString &title,
    const QString &text, BoxButtons buttons, BoxButtons defaultButton)
{
    logMessage("box", title, text);
    QMessageBox shownBox(iconOf(kind), title, text, QMessageBox::StandardButtons(int(buttons)), parent);
    shownBox.setTextFormat(Qt::PlainText);
    if (defaultButton != QMessageBox::NoButton)
        shownBox.setDefaultButton(QMessageBox::StandardButton(defaultButton));
    picture(&shownBox, step + QStringLiteral("-box"));
    // The first of No, Cancel and Ok that the box offers wins: Yes with No gives No, Ok with
    // Cancel gives Cancel. A box with none of the three gets its default button.
    for (QMessageBox::StandardButton safe :
        { QMessageBox::No, QMessageBox::Cancel, QMessageBox::Ok })
        if (buttons & BoxButtons(safe))
            return safe;
    return defaultButton;
}

int PictureSeam::choice(QWidget *parent, BoxKind kind, const QString &title, const QString &text,
    const QStringList &buttonTexts)
{
    logMessage("choice", title, text);
    QMessageBox shownBox(iconOf(kind), title, text, QMessageBox::NoButton, parent);
    shownBox.setTextFormat(Qt::PlainText);
    for (const QString &buttonText : buttonTexts)
        shownBox.addButton(buttonText, QMessageBox::ActionRole);
    picture(&shownBox, step + QStringLiteral("-choice"));
    return choiceAnswers.isEmpty() ? -1 : choiceAnswers.dequeue();
}

void PictureSeam::notice(NoticeKind kind, const QString &title, const QString &text)
{
    logMessage("notice", title, text);
    widgets.notice(kind, title, text);
}

QString PictureSeam::saveFileName(
    QWidget *, const QString &caption, const QString &, const QString &)
{
    logMessage("file question", caption, QStringLiteral("cancelled"));
    return QString();
}

QString PictureSeam::openFileName(
    QWidget *, const QString &caption, const QString &, const QString &)
{
    logMessage("file question", caption, QStringLiteral("cancelled"));
    return QString();
}

int PictureSeam::execDialog(QDialog *dialog)
{
    const QString className = QString::fromLatin1(dialog->metaObject()->className());
    // A class listed in dialogNames goes by that name, any other by the step, and without a step
    // by its class name in lower case.
    const QString fallback = step.isEmpty() ? className.toLower() : step;
    picture(dialog, dialogNames.value(className, fallback));
    if (dialogAnswers.isEmpty()) {
        dialog->hide();
        return QDialog::Rejected;
    }
    // Taken off the queue before it runs, so that a dialog opened from within the answer gets the
    // next one, not the same again.
    const std::function<int(QDialog *)> answer = dialogAnswers.dequeue();
    const int result = answer(dialog);
    dialog->hide();
    return result;
}

#pragma once

#include "app/dialogseam.h"

#include <QDialog>
#include <QList>
#include <QQueue>

#include <functional>

// A dialog seam for tests: keeps every box, notice and file question it is
// asked, with its exact texts, and answers from scripts queued beforehand.
// Unscripted boxes answer their default button (else Ok, else the first
// button), unscripted file questions answer "" (cancel) and unscripted modal
// dialogs are rejected without being shown.
class RecordingSeam : public DialogSeam
{
public:
    enum class Kind { Critical, Warning, Information, Question, Choice, Notice, SaveFile, OpenFile, Dialog };

    struct Entry
    {
        Kind kind;
        QString title;
        QString text;            // for file questions: the filter
        QStringList buttons;     // choice button texts
        NoticeKind noticeKind = NoticeKind::Information;
        QString dialogClass;     // class name of an exec'd dialog
    };

    RecordingSeam();             // installs itself
    ~RecordingSeam() override;   // restores the widget seam

    QList<Entry> entries;

    QQueue<QMessageBox::StandardButton> boxAnswers;
    QQueue<int> choiceAnswers;
    QQueue<QString> fileAnswers;
    // Run on an exec'd dialog in place of its event loop; returns its result.
    QQueue<std::function<int(QDialog *)>> dialogAnswers;

    // Entries of one kind, and the count of all boxes (critical, warning,
    // information, question, choice, notice).
    QList<Entry> ofKind(Kind kind) const;
    int messageCount() const;
    const Entry *last() const { return entries.isEmpty() ? nullptr : &entries.last(); }
    void clear() { entries.clear(); }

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
};

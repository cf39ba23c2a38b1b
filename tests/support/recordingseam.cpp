/*
 * Answers the program's dialogs from scripts so that a test runs without a user. Each override
 * first appends an Entry to `entries`; those that return a value then take the next answer from
 * their queue, or a fixed fallback when it is empty. Save and open questions share the fileAnswers
 * queue, so their answers must be queued in the order the program asks.
 */
#include "support/recordingseam.h"

RecordingSeam::RecordingSeam()
{
    dialogs::install(this);
}

RecordingSeam::~RecordingSeam()
{
    // Passes null, not the seam installed before this one, so nested instances do not hand back to
    // the outer one.
    dialogs::install(nullptr);
}

QList<RecordingSeam::Entry> RecordingSeam::ofKind(Kind kind) const
{
    QList<Entry> out;
    for (const Entry &e : entries)
        if (e.kind == kind)
            out << e;
    return out;
}

int RecordingSeam::messageCount() const
{
    int n = 0;
    // Counts by exclusion, so a new Kind counts as a message unless it is named here.
    for (const Entry &e : entries)
        if (e.kind != Kind::SaveFile && e.kind != Kind::OpenFile && e.kind != Kind::Dialog)
            ++n;
    return n;
}

BoxButtons RecordingSeam::box(QWidget *, BoxKind kind, const QString &title,
                              const QString &text, BoxButtons buttons, BoxButtons defaultButton)
{
    // Indexed by the numeric value of BoxKind: the order must follow that enum, and a new box kind
    // needs an entry here.
    static const Kind kinds[] = {Kind::Critical, Kind::Warning, Kind::Information, Kind::Question};
    entries << Entry{kinds[int(kind)], title, text, {}, NoticeKind::Information, {}};
    if (!boxAnswers.isEmpty())
        return BoxButtons(boxAnswers.dequeue());
    if (defaultButton != QMessageBox::NoButton)
        return defaultButton;
    if (buttons & QMessageBox::Ok)
        return QMessageBox::Ok;
    // Tries the button bits from the lowest up. Yes|No with no default answers Yes, whose bit
    // 0x4000 comes before No's 0x10000.
    for (unsigned b = QMessageBox::FirstButton; b <= QMessageBox::LastButton; b <<= 1)
        if (buttons & b)
            return b;
    return QMessageBox::NoButton;
}

int RecordingSeam::choice(QWidget *, BoxKind, const QString &title, const QString &text,
                          const QStringList &buttonTexts)
{
    entries << Entry{Kind::Choice, title, text, buttonTexts, NoticeKind::Information, {}};
    // -1 is no index into buttonTexts, so it cannot be mistaken for a picked button.
    return choiceAnswers.isEmpty() ? -1 : choiceAnswers.dequeue();
}

void RecordingSeam::notice(NoticeKind kind, const QString &title, const QString &text)
{
    entries << Entry{Kind::Notice, title, text, {}, kind, {}};
}

QString RecordingSeam::saveFileName(QWidget *, const QString &caption, const QString &,
                                    const QString &filter)
{
    entries << Entry{Kind::SaveFile, caption, filter, {}, NoticeKind::Information, {}};
    return fileAnswers.isEmpty() ? QString() : fileAnswers.dequeue();
}

QString RecordingSeam::openFileName(QWidget *, const QString &caption, const QString &,
                                    const QString &filter)
{
    entries << Entry{Kind::OpenFile, caption, filter, {}, NoticeKind::Information, {}};
    return fileAnswers.isEmpty() ? QString() : fileAnswers.dequeue();
}

int RecordingSeam::execDialog(QDialog *dialog)
{
    // Title and class are taken before the script runs, so what the script does to the dialog
    // cannot change the entry.
    entries << Entry{Kind::Dialog, dialog->windowTitle(), {}, {}, NoticeKind::Information,
                     QString::fromLatin1(dialog->metaObject()->className())};
    if (dialogAnswers.isEmpty())
        return QDialog::Rejected;
    // The script leaves the queue before it runs, so a dialog opened from inside it takes the next
    // script.
    return dialogAnswers.dequeue()(dialog);
}

// Texts from outside (file names, paths, cells, drive texts) are shown as
// written: a file named like markup must not turn the error box into big
// red letters.

#include "app/dialogseam.h"
#include "app/informationdialog.h"
#include "table/workbook.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

class tst_OutsideText : public QObject
{
    Q_OBJECT

private slots:
    void markupInAFileNameIsShownAsWritten_data();
    void markupInAFileNameIsShownAsWritten();
    void briefInformationIsPlainText();
};

namespace
{

// What inspectBoxSoon() found. The formats start as AutoText, so a box that was never inspected
// cannot pass for one that shows plain text.
struct SeenBox
{
    bool seen = false;
    Qt::TextFormat boxFormat = Qt::AutoText;
    Qt::TextFormat labelFormat = Qt::AutoText;
    QString labelText;
};

// Looks at the first message box on screen, then closes it.
void inspectBoxSoon(SeenBox *seen)
{
    // The zero-delay timer fires when an event loop next runs, which may be the one inside a modal
    // box. It looks once and does not try again, and it keeps only the pointer, so the SeenBox
    // must live until then.
    QTimer::singleShot(0, [seen] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            if (!box || !box->isVisible())
                continue;
            seen->seen = true;
            seen->boxFormat = box->textFormat();
            // QMessageBox gives this object name to the label that draws its text, so the label's
            // own format can be checked as well as the box's.
            if (auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
                seen->labelFormat = label->textFormat();
                seen->labelText = label->text();
            }
            // Ends the box's own event loop, so that a blocking call in the test returns.
            box->done(0);
            box->close();
            return;
        }
    });
}

} // namespace

void tst_OutsideText::markupInAFileNameIsShownAsWritten_data()
{
    QTest::addColumn<int>("way");
    QTest::newRow("critical box") << 0;
    QTest::newRow("box with chosen buttons") << 1;
    QTest::newRow("pop-up notice") << 2;
}

void tst_OutsideText::markupInAFileNameIsShownAsWritten()
{
    QFETCH(int, way);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString name = QStringLiteral("<font size=7 color=red>SAFE<font size=1>.xlsx");
    const QString path = folder.filePath(name);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a workbook");
    file.close();

    WorkbookReader reader;
    QVERIFY(!reader.open(path));
    const QString text = reader.errorString();
    QVERIFY(text.contains(name));

    dialogs::install(nullptr); // the program's own widget seam
    SeenBox seen;
    if (way == 2) {
        dialogs::notice(NoticeKind::Error, QStringLiteral("error"), text);
        // A notice does not block: the box is already up when the timer is set, and QTRY_VERIFY
        // runs the event loop that fires it.
        inspectBoxSoon(&seen);
        QTRY_VERIFY(seen.seen);
    } else {
        // Must come before the call, which returns only after the box is closed.
        inspectBoxSoon(&seen);
        if (way == 0)
            dialogs::critical(nullptr, QStringLiteral("error"), text);
        else
            dialogs::choice(nullptr, BoxKind::Warning, QStringLiteral("error"), text,
                { QStringLiteral("YES"), QStringLiteral("NO") });
        QVERIFY(seen.seen);
    }
    QCOMPARE(seen.boxFormat, Qt::PlainText);
    QCOMPARE(seen.labelFormat, Qt::PlainText);
    QVERIFY(seen.labelText.contains(name));
}

void tst_OutsideText::briefInformationIsPlainText()
{
    QWidget over;
    over.resize(400, 300);
    InformationDialog dialog(nullptr);
    const QString text = QStringLiteral("<b>100A</b> &amp; <font color=red>x</font>");
    dialog.showOver(&over, text);
    bool found = false;
    for (QLabel *label : dialog.findChildren<QLabel *>()) {
        // text() returns the string as it was set, markup included, whatever the format. So the
        // label is found by its text and the format is checked separately.
        if (label->text() == text) {
            found = true;
            QCOMPARE(label->textFormat(), Qt::PlainText);
        }
    }
    QVERIFY(found);
}

QTEST_MAIN(tst_OutsideText)
#include "tst_outsidetext.moc"

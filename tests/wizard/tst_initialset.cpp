// The initial parameter set chooser and "&Initialize": catalogues written by
// openpyxl (an independent library) and read by the program, the choices'
// geometry, the workbook variants (missing, model on sheet 2 only, an empty
// model cell before it, duplicate rows, file names that would lead out of
// the "file" folder), and the action against the simulated drive: the
// description-mode warning, a missing initial table, "NO" and "YES".
#include "hub/mainwindow.h"
#include "support/driveframes.h"
#include "support/hubfixture.h"
#include "support/recordingseam.h"
#include "wizard/initpataconfigmotordialog.h"

#include <QAction>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

namespace
{

// Run with python3 -c, so argv[1] is the output path and argv[2] the JSON text. The default sheet
// is removed first, which makes the first JSON list Sheet1 and the next one Sheet2. A "" cell is
// skipped rather than written, so the reader meets a cell that is absent, not one holding empty
// text.
const char *const kWriter = R"(
import json, sys, openpyxl
wb = openpyxl.Workbook()
wb.remove(wb.active)
for i, rows in enumerate(json.loads(sys.argv[2])):
    ws = wb.create_sheet("Sheet%d" % (i + 1))
    for r, row in enumerate(rows):
        for c, value in enumerate(row):
            if value != "":
                ws.cell(row=r + 1, column=c + 1, value=value)
wb.save(sys.argv[1])
)";

// Sheets, each a list of rows, each a list of cells ("" left empty; numbers
// as JSON numbers become numeric cells).
bool writeCatalogue(const QString &path, const QString &sheetsJson)
{
    // The arguments go to the process as a list, without a shell, so the quotes and brackets of
    // the JSON arrive unchanged.
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
        { QStringLiteral("-c"), QString::fromUtf8(kWriter), path, sheetsJson });
    // waitForFinished() is false when python3 cannot be started or needs more than 30 seconds; an
    // exception in the script, such as a missing openpyxl, shows as a non-zero exit code.
    if (!python.waitForFinished(30000) || python.exitCode() != 0) {
        qWarning("openpyxl: %s", python.readAllStandardError().constData());
        return false;
    }
    return true;
}

// Two rows without the brackets around them, so they can be spliced into a sheet's row list. They
// put the first catalogue entry on row 3 of the sheet.
const QString kHeading = QStringLiteral(R"(["Motor initial configuration"], ["No.", "Model"])");

// The hub on the simulated drive, then a working directory of its own with a
// "file" folder holding the shipped workbooks and a catalogue.
struct Rig {
    HubFixture f;
    RecordingSeam seam;
    MainWindow *hub = nullptr;
    QTemporaryDir dir;
    // Taken when the Rig is constructed, before start() changes the process-wide working
    // directory.
    QString oldDirectory = QDir::currentPath();

    // The body runs before the members are destroyed, so the process has already left the
    // temporary folder when QTemporaryDir removes it. Without this, the next test would look for
    // "file" in a deleted directory.
    ~Rig() { QDir::setCurrent(oldDirectory); }

    // The order matters: the link starts and the shipped folder is located while the old working
    // directory is still current, and the switch to the temporary one comes last.
    bool start()
    {
        if (!startLink(f) || !dir.isValid())
            return false;
        hub = f.hub();
        const QString shipped = QDir::currentPath() + QStringLiteral("/file");
        if (!QDir(dir.path()).mkdir(QStringLiteral("file")))
            return false;
        for (const QString &name : QDir(shipped).entryList({ QStringLiteral("*.xlsx") }))
            QFile::copy(shipped + QLatin1Char('/') + name, folder() + QLatin1Char('/') + name);
        // Drops the shipped catalogue from the copy, so a fresh Rig has none until chooser()
        // writes one. The parameter workbooks it would name stay.
        QFile::remove(folder() + QStringLiteral("/Init_Parameter_Config_Motor.xlsx"));
        return QDir::setCurrent(dir.path());
    }

    QString folder() const { return dir.path() + QStringLiteral("/file"); }

    // A chooser reading `sheets` (JSON) as its catalogue; "" for none.
    InitPataConfigMotorDialog *chooser(const QString &sheets)
    {
        // With "" nothing is written and nothing is deleted, so "" means "no catalogue" only as
        // long as no earlier call on the same Rig wrote one.
        if (!sheets.isEmpty()
            && !writeCatalogue(
                folder() + QStringLiteral("/Init_Parameter_Config_Motor.xlsx"), sheets))
            return nullptr;
        // The catalogue has to be on disk before this point: tests read parameterSet straight
        // after construction, with no separate load call. Replacing the hub's pointer makes
        // initializeActionClick() work with the new choices.
        delete hub->initSetDialog;
        hub->initSetDialog = new InitPataConfigMotorDialog(hub);
        return hub->initSetDialog;
    }
};

// Wraps the rows into a workbook of one sheet: oneSheet("[1, \"QX10\"]") gives a sheet of three
// rows, two of heading and one entry. The two-argument arg() substitutes in a single pass, so a
// percent sign inside the rows is not taken for a placeholder.
QString oneSheet(const QString &rows)
{
    return QStringLiteral("[[%1, %2]]").arg(kHeading, rows);
}

} // namespace

class tst_InitialSet : public QObject
{
    Q_OBJECT

private slots:
    void shippedCatalogue();
    void choicesGeometry_data();
    void choicesGeometry();
    void catalogueVariants_data();
    void catalogueVariants();
    void initializeRefusals_data();
    void initializeRefusals();
    void initializeDownloads_data();
    void initializeDownloads();
    void pathSafety_data();
    void pathSafety();
};

// The shipped catalogue offers the model's sets, each naming a shipped
// workbook.
void tst_InitialSet::shippedCatalogue()
{
    RecordingSeam seam;
    InitPataConfigMotorDialog *d = nullptr;
    HubFixture f;
    QVERIFY(startLink(f));
    // No Rig here: the dialog is the one the hub made itself, reading the "file" folder of the
    // directory the test was started in.
    d = f.hub()->initSetDialog;
    QCOMPARE(d->parameterSet.modelName, QStringLiteral("QM37H25"));
    QCOMPARE(d->parameterSet.count, 3);
    QCOMPARE(d->catalogueProblem, QString());
    for (int k = 0; k < 3; ++k)
        QVERIFY2(QFileInfo::exists(InitPataConfigMotorDialog::setPath(
                     QDir::currentPath(), d->parameterSet.fileNames.value(k))),
            qPrintable(d->parameterSet.fileNames.value(k)));
    // The path already names the Standard workbook although no dialog has been opened or
    // confirmed.
    QCOMPARE(f.hub()->initWorkbookPath,
        QDir::currentPath() + QStringLiteral("/file/QM37H25_Init_Standard.xlsx"));
    QVERIFY(QFileInfo::exists(f.hub()->initWorkbookPath));
    QVERIFY(f.hub()->initializeAction);
    QVERIFY(!f.hub()->initializeAction->isVisible());
    QCOMPARE(f.hub()->initializeAction->text(), QStringLiteral("&Initialize"));
}

// Each set adds 30 pixels: button k sits at y = 20 + 30k and the height is 80 + 30n, so three sets
// give 20, 50, 80 and 170. The last row passes its count as the text "3", which must be read like
// the number.
void tst_InitialSet::choicesGeometry_data()
{
    QTest::addColumn<QString>("sheets");
    QTest::addColumn<QList<int>>("buttonY");
    QTest::addColumn<int>("height");
    QTest::newRow("no sets") << QString() << QList<int>() << 80;
    QTest::newRow("one set") << oneSheet(R"([1, "QM37H25", 1, "Only", "a.xlsx"])")
                             << QList<int> { 20 } << 110;
    QTest::newRow("three sets") << oneSheet(
        R"([1, "QM37H25", "3", "A", "a.xlsx", "B", "b.xlsx", "C", "c.xlsx"])")
                                << QList<int> { 20, 50, 80 } << 170;
}

void tst_InitialSet::choicesGeometry()
{
    QFETCH(QString, sheets);
    QFETCH(QList<int>, buttonY);
    QFETCH(int, height);
    Rig r;
    QVERIFY(r.start());
    InitPataConfigMotorDialog *d = r.chooser(sheets);
    QVERIFY(d);
    QCOMPARE(d->windowTitle(), QStringLiteral("Select initialization parameter table"));
    // findChildren() also finds objects that merely wait for deleteLater(), so the old buttons
    // must be gone when buildInitChoices() returns; otherwise three sets would show six on the
    // second run.
    for (int run = 0; run < 2; ++run) { // a second run replaces the buttons
        d->buildInitChoices();
        QCOMPARE(d->findChildren<QRadioButton *>().size(), buttonY.size());
        for (int k = 0; k < buttonY.size(); ++k) {
            QCOMPARE(d->choiceButtons.value(k)->pos(), QPoint(20, buttonY.at(k)));
            QCOMPARE(d->choiceButtons.value(k)->width(), 330);
            QCOMPARE(d->choiceButtons.value(k)->isChecked(), k == 0);
        }
        // OK and Cancel keep 50 pixels from the bottom, at y = 120 for a height of 170.
        QCOMPARE(d->okButton()->geometry(), QRect(80, height - 50, 121, 23));
        QCOMPARE(d->cancelButton()->geometry(), QRect(210, height - 50, 91, 23));
        QCOMPARE(d->height(), height);
        QCOMPARE(d->okButton()->text(), QStringLiteral("OK"));
        QCOMPARE(d->cancelButton()->text(), QStringLiteral("Cancel"));
        if (buttonY.size() == 1) {
            // Clicking the only radio button must leave it checked, so there is no way to end up
            // without a choice.
            d->choiceButtons.value(0)->click();
            QVERIFY(d->choiceButtons.value(0)->isChecked());
        } else if (buttonY.size() == 3) {
            // Moves the choice to the third set, so the second run proves that rebuilding goes
            // back to the first one.
            d->choiceButtons.value(2)->click();
        }
    }
}

// "problem" is a part of the message expected after OK; an empty one means that OK must confirm.
void tst_InitialSet::catalogueVariants_data()
{
    QTest::addColumn<QString>("sheets");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("firstName");
    QTest::addColumn<QString>("problem");
    QTest::newRow("missing workbook") << QString() << 0 << QString() << "cannot be read";
    // Only the first sheet counts. Both %1 are filled by the one arg() call, so each sheet gets
    // the same heading.
    QTest::newRow("model on sheet 2 only")
        << QStringLiteral(R"([[%1, [1, "QX10"]], [%1, [1, "QM37H25", 1, "A", "a.xlsx"]]])")
               .arg(kHeading)
        << 0 << QString() << "is not in";
    // The model stands on row 5, but the empty model cell on row 4 ends the search before it is
    // reached.
    QTest::newRow("empty model cell before the model")
        << oneSheet(R"([1, "QX10"], [2, ""], [3, "QM37H25", 1, "A", "a.xlsx"])") << 0 << QString()
        << "is not in";
    QTest::newRow("duplicate rows: the upper one")
        << oneSheet(R"([1, "QM37H25", 1, "Upper", "u.xlsx"], [2, "QM37H25", 1, "Lower", "l.xlsx"])")
        << 1 << "Upper" << QString();
    QTest::newRow("count not a number") << oneSheet(R"([1, "QM37H25", "many", "A", "a.xlsx"])") << 0
                                        << QString() << "no parameter set";
    // The number itself is readable, but the row has a single name and file pair. The count is
    // checked against the cells present and becomes 0; it is not cut down to 1.
    QTest::newRow("count beyond the row's sets")
        << oneSheet(R"([1, "QM37H25", "999999999", "A", "a.xlsx"])") << 0 << QString()
        << "lists 999999999 parameter sets for the drive model QM37H25, but its row holds only 1";
    QTest::newRow("case-sensitive model")
        << oneSheet(R"([1, "qm37h25", 1, "A", "a.xlsx"])") << 0 << QString() << "is not in";
}

// A catalogue without a usable set confirms nothing: OK names the problem and
// the table stays.
void tst_InitialSet::catalogueVariants()
{
    QFETCH(QString, sheets);
    QFETCH(int, count);
    QFETCH(QString, firstName);
    QFETCH(QString, problem);
    Rig r;
    QVERIFY(r.start());
    InitPataConfigMotorDialog *d = r.chooser(sheets);
    QVERIFY(d);
    QCOMPARE(d->parameterSet.count, count);
    // value(0) gives an empty string for an empty list, so the rows without sets pass through the
    // same comparison.
    QCOMPARE(d->parameterSet.displayNames.value(0), firstName);
    const QString before = r.hub->initWorkbookPath;
    // The dialog is not opened through the action in this test, so its choices are built by hand
    // before OK is clicked.
    d->buildInitChoices();
    d->okButton()->click();
    if (problem.isEmpty()) {
        QVERIFY(d->confirmed);
        // The test never creates u.xlsx: OK settles the path only, and a file that does not exist
        // is reported later by initializeActionClick(), as the "missing" row of
        // initializeRefusals() shows.
        QCOMPARE(r.hub->initWorkbookPath, r.folder() + QStringLiteral("/u.xlsx"));
        return;
    }
    QVERIFY(!d->confirmed);
    QCOMPARE(r.hub->initWorkbookPath, before);
    QVERIFY(r.seam.last());
    QVERIFY2(r.seam.last()->text.contains(problem), qPrintable(r.seam.last()->text));
}

// What counts is where the path ends after its ".." steps: "sets/../a.xlsx" comes back into the
// folder, while "sets/../../x.xlsx" ends one level above it. "C:/x.xlsx" must be refused even on a
// system where it would be an ordinary relative name.
void tst_InitialSet::pathSafety_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("plain") << "a.xlsx" << true;
    QTest::newRow("sub folder") << "sets/a.xlsx" << true;
    QTest::newRow("up and back in") << "sets/../a.xlsx" << true;
    QTest::newRow("escaping") << "../x.xlsx" << false;
    QTest::newRow("escaping deeper") << "sets/../../x.xlsx" << false;
    QTest::newRow("absolute") << "/etc/passwd" << false;
    QTest::newRow("drive letter") << "C:/x.xlsx" << false;
    QTest::newRow("empty") << "" << false;
}

// A file name from the catalogue never leads out of the "file" folder: OK
// refuses it by name and keeps the path.
void tst_InitialSet::pathSafety()
{
    QFETCH(QString, fileName);
    QFETCH(bool, accepted);
    // setPath() signals a refusal with an empty string. The root "/w" need not exist, so the
    // verdict rests on the name.
    QCOMPARE(
        InitPataConfigMotorDialog::setPath(QStringLiteral("/w"), fileName).isEmpty(), !accepted);
    if (accepted)
        return;
    Rig r;
    QVERIFY(r.start());
    // For the empty name the writer leaves the cell out, so the catalogue row ends after "Bad".
    InitPataConfigMotorDialog *d
        = r.chooser(oneSheet(QStringLiteral(R"([1, "QM37H25", 1, "Bad", "%1"])").arg(fileName)));
    QVERIFY(d);
    const QString before = r.hub->initWorkbookPath;
    // Queued before the action is clicked, because the answer is used while
    // initializeActionClick() is still running. It returns 1 although OK refused the set, and the
    // path must stay all the same.
    r.seam.dialogAnswers.enqueue([](QDialog *dialog) {
        static_cast<InitPataConfigMotorDialog *>(dialog)->okButton()->click();
        return 1;
    });
    r.hub->initializeActionClick();
    QCOMPARE(r.hub->initWorkbookPath, before);
    // Exactly one message: the refusal must not be followed by a second one about a missing table
    // file.
    QCOMPARE(r.seam.messageCount(), 1);
    // Every text contains the empty string, so the check would prove nothing for the empty name.
    if (!fileName.isEmpty())
        QVERIFY2(r.seam.last()->text.contains(fileName), qPrintable(r.seam.last()->text));
    QCOMPARE(r.hub->tableWorkbookPath.contains(QLatin1String("Init")), false);
}

void tst_InitialSet::initializeRefusals_data()
{
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::newRow("description mode") << "descriptions"
                                      << "警告"
                                      << "当前选中显示--设定值说明复选框，\n请取消该复选框后重试！";
    QTest::newRow("missing initial table")
        << "missing"
        << "error"
        << "Parameter table file for initialization does not exist,\n please check and try again";
    QTest::newRow("cancel") << "cancel" << QString() << QString();
}

// Refused, missing or cancelled: the table stays and nothing is written.
void tst_InitialSet::initializeRefusals()
{
    QFETCH(QString, refusal);
    QFETCH(QString, title);
    QFETCH(QString, text);
    Rig r;
    QVERIFY(r.start());
    // Set 0 names a file that is not there and set 1 a shipped one. The cancel row picks set 1, so
    // an unchanged table there is due to Cancel and not to a missing file.
    QVERIFY(r.chooser(oneSheet(
        R"([1, "QM37H25", 2, "Missing", "nothere.xlsx", "Small motor", "QM37H25_Init_60_200W.xlsx"])")));
    const QString before = r.hub->valueText("100F");
    const QString table = r.hub->tableWorkbookPath;
    r.hub->descriptionMode = refusal == "descriptions";
    // Description mode is refused before any dialog opens, so this answer stays in the queue and
    // the dialog count below is 0. The answer is 0 even after OK; the missing-table message must
    // come regardless.
    r.seam.dialogAnswers.enqueue([refusal](QDialog *dialog) {
        auto *d = static_cast<InitPataConfigMotorDialog *>(dialog);
        if (refusal == "cancel") {
            d->choiceButtons.value(1)->setChecked(true);
            d->cancelButton()->click();
        } else {
            d->okButton()->click(); // set 0: the missing file
        }
        return 0;
    });
    r.hub->initializeActionClick();
    QCOMPARE(r.seam.ofKind(RecordingSeam::Kind::Dialog).size(), refusal == "descriptions" ? 0 : 1);
    if (title.isEmpty()) {
        QCOMPARE(r.seam.messageCount(), 0);
    } else {
        QCOMPARE(r.seam.messageCount(), 1);
        QCOMPARE(r.seam.last()->title, title);
        QCOMPARE(r.seam.last()->text, text);
    }
    QCOMPARE(r.hub->valueText("100F"), before);
    QCOMPARE(r.hub->tableWorkbookPath, table);
    // An absent write cannot be waited for, so late requests get 200 ms to show up before the list
    // is compared.
    QTest::qWait(200);
    QCOMPARE(driveWrites(r.f.sim), QStringList());
}

void tst_InitialSet::initializeDownloads_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("NO loads, writes nothing") << false;
    QTest::newRow("YES downloads into the drive") << true;
}

void tst_InitialSet::initializeDownloads()
{
    QFETCH(bool, yes);
    Rig r;
    QVERIFY(r.start());
    QVERIFY(r.chooser(oneSheet(R"([1, "QM37H25", 2, "Factory", "QM37H25_Init_Standard.xlsx",
        "Small motor", "QM37H25_Init_60_200W.xlsx"])")));
    r.seam.dialogAnswers.enqueue([](QDialog *dialog) {
        auto *d = static_cast<InitPataConfigMotorDialog *>(dialog);
        d->choiceButtons.value(1)->click();
        d->okButton()->click();
        return 1;
    });
    // An answer is the index of the button: 0 is "YES", 1 is "NO".
    r.seam.choiceAnswers.enqueue(yes ? 0 : 1);
    // The drive's calibration value differs from the workbook's: go on.
    r.seam.choiceAnswers.enqueue(0);
    r.hub->initializeActionClick();
    QCOMPARE(r.hub->initWorkbookPath, r.folder() + QStringLiteral("/QM37H25_Init_60_200W.xlsx"));
    // Checked for both rows: the chosen workbook is loaded into the table whether or not it is
    // then sent to the drive.
    QCOMPARE(r.hub->valueText("100F"), QStringLiteral("16"));
    QCOMPARE(r.hub->valueText("1180"), QStringLiteral("131072"));
    // The calibration question may follow, so the number is open, but the download question has to
    // come first.
    QVERIFY(r.seam.ofKind(RecordingSeam::Kind::Choice).size() >= 1);
    const RecordingSeam::Entry question = r.seam.ofKind(RecordingSeam::Kind::Choice).first();
    QCOMPARE(question.title, QStringLiteral("Tips"));
    QCOMPARE(question.text,
        QStringLiteral("Do you want to download the initialization parameter table to the "
                       "inside of the drive?"));
    QCOMPARE(question.buttons, QStringList({ "YES", "NO" }));
    if (!yes) {
        QTest::qWait(300);
        QCOMPARE(driveWrites(r.f.sim), QStringList());
        return;
    }
    // Both conditions are needed: 100F can already hold 16 while later parameters are still being
    // sent, and the checks below read those registers.
    QTRY_VERIFY_WITH_TIMEOUT(r.f.sim.reg(0x100F) == 16 && !r.hub->downloadingTable, 60000);
    // A 32-bit value takes two registers, low word first: 131072 is 0x20000, so 1180 holds 0 and
    // 1181 holds 2.
    QCOMPARE(r.f.sim.reg(0x1180), quint16(131072 & 0xFFFF));
    QCOMPARE(r.f.sim.reg(0x1181), quint16(131072 >> 16));
    QCOMPARE(r.f.sim.reg(0x1184), quint16(5));
    QCOMPARE(r.f.sim.reg(0x117D), quint16(0x0008));
}

// Q_OBJECT is used inside a .cpp file, so the generated .moc has to be included after the class;
// without it the test does not link.
QTEST_MAIN(tst_InitialSet)
#include "tst_initialset.moc"

// The program started from another directory than its own (here "/", as a
// desktop launcher or a shell in $HOME does): every data file it opens is
// found in the "file" folder beside the executable, and no window that reads
// one says it is missing.
#include "app/documents.h"
#include "app/firstusetip1dialog.h"
#include "app/helpmainwindow.h"
#include "app/shellfixture.h"
#include "fieldbus/canopenmappingmainwindow.h"
#include "monitor/mainwindow1.h"
#include "table/datafiles.h"
#include "hub/mainwindow.h"
#include "wizard/initpataconfigmotordialog.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

namespace
{

const QString GuideName = QStringLiteral("KELVO MOTOR-Upper Computer Commissioning Guidance.pdf");
// The maker's manuals are not part of the project: the test puts stand-ins
// where the program looks for them.
const QStringList ManualNames { QStringLiteral("通用伺服控制器v1.0.A用户手册.pdf"),
    QStringLiteral("Driver_instruction_manual/Kelvo伺服驱动器CANOPEN说明.pdf"),
    QStringLiteral("Driver_instruction_manual/单轴简易版自定义CAN协议.pdf") };

// A copy of the program's folder: its data folder links to the generated
// files of the build, with the manuals and the guide beside them.
bool makeProgramFolder(const QString &dir)
{
    const QString built = QStringLiteral(SERVO_BUILD_DIR "/file");
    QDirIterator it(built, QDir::Files, QDirIterator::Subdirectories);
    bool ok = true;
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = dir + QStringLiteral("/file/") + QDir(built).relativeFilePath(source);
        ok = ok && QDir().mkpath(QFileInfo(target).path()) && QFile::link(source, target);
    }
    QStringList standIns;
    for (const QString &name : ManualNames)
        standIns << dir + QStringLiteral("/file/") + name;
    standIns << dir + QLatin1Char('/') + GuideName;
    for (const QString &path : standIns) {
        QFile f(path);
        ok = ok && QDir().mkpath(QFileInfo(path).path()) && f.open(QIODevice::WriteOnly)
            && f.write("%PDF-1.4\n") > 0;
    }
    return ok;
}

} // namespace

class TestStartAnywhere : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void everyDataFileFoundFromRoot_data();
    void everyDataFileFoundFromRoot();

private:
    std::unique_ptr<QTemporaryDir> m_program;
    QString m_previousDirectory;
    QStringList m_opened;
};

void TestStartAnywhere::init()
{
    m_program = std::make_unique<QTemporaryDir>();
    QVERIFY(makeProgramFolder(m_program->path()));
    datafiles::setProgramDirectoryForTests(m_program->path());
    // Straight to "/": nothing is put there (the table fixtures' working
    // directory would make a "file" folder in it).
    QVERIFY(!QFileInfo::exists(QStringLiteral("/file")));
    m_previousDirectory = QDir::currentPath();
    QVERIFY(QDir::setCurrent(QStringLiteral("/")));
    m_opened.clear();
    documents::setViewerHook([this](const QString &path) {
        m_opened << path;
        return true;
    });
}

void TestStartAnywhere::cleanup()
{
    documents::setViewerHook(nullptr);
    if (!m_previousDirectory.isEmpty())
        QDir::setCurrent(m_previousDirectory);
    datafiles::setProgramDirectoryForTests(QString());
    m_program.reset();
}

void TestStartAnywhere::everyDataFileFoundFromRoot_data()
{
    QTest::addColumn<int>("family");
    QTest::addColumn<QString>("table");
    QTest::newRow("Standard Bus Type") << 0 << "QM37H25_English.xlsx";
    QTest::newRow("EtherCAT Bus Type") << 2 << "QM37H25_EtherCAT_English.xlsx";
}

void TestStartAnywhere::everyDataFileFoundFromRoot()
{
    QFETCH(int, family);
    QFETCH(QString, table);
    const QString files = m_program->path() + QStringLiteral("/file/");
    StartedShell s(family);
    MainWindow *hub = s->mainWindow1->paraTableWindow;
    RecordingSeam &seam = *s.seam;
    // Every box or notice that is not a success.
    auto boxes = [&seam] {
        QStringList texts;
        for (const RecordingSeam::Entry &e : seam.entries)
            if (e.kind == RecordingSeam::Kind::Critical || e.kind == RecordingSeam::Kind::Warning
                || (e.kind == RecordingSeam::Kind::Notice
                    && e.noticeKind != NoticeKind::Information))
                texts << e.title + QStringLiteral(": ") + e.text;
        return texts.join(QLatin1Char('\n'));
    };

    // Start-up: the parameter table, the CANopen folder, the catalogue of
    // initial sets and the initial workbook.
    QCOMPARE(boxes(), QString());
    QCOMPARE(hub->tableWorkbookPath, files + table);
    QVERIFY(hub->modelOf(QStringLiteral("1248")));
    QCOMPARE(hub->canopenMappingWindow->dataFolder, files + QStringLiteral("CAN402DB/xxxx"));
    QCOMPARE(hub->initSetDialog->catalogueProblem, QString());
    QCOMPARE(hub->initSetDialog->parameterSet.count, 3);
    QCOMPARE(hub->initWorkbookPath, files + QStringLiteral("QM37H25_Init_Standard.xlsx"));

    // The CANopen mapping window, its workbook read again, and the EDS file
    // built from the fragments there.
    hub->openLinkSetupDialog(3);
    QVERIFY(hub->canopenMappingWindow->isVisible());
    QTemporaryDir out;
    const QString eds = out.filePath(QStringLiteral("drive.eds"));
    seam.fileAnswers.enqueue(eds);
    hub->canopenMappingWindow->generateEdsFile();
    QCOMPARE(boxes(), QString());
    QVERIFY(QFileInfo(eds).size() > 0);

    // "Initialize": the chooser's second set, loaded as the table; not
    // downloaded.
    seam.dialogAnswers.enqueue([](QDialog *dialog) {
        const auto buttons = dialog->findChildren<QRadioButton *>();
        buttons.value(1)->setChecked(true);
        dialog->findChild<QPushButton *>(QStringLiteral("pushButton"))->click();
        return int(QDialog::Accepted);
    });
    seam.choiceAnswers.enqueue(1); // "NO"
    hub->initializeActionClick();
    QCOMPARE(boxes(), QString());
    QVERIFY2(hub->tableWorkbookPath.startsWith(files), qPrintable(hub->tableWorkbookPath));
    QCOMPARE(hub->tableWorkbookPath, hub->initWorkbookPath);
    QVERIFY(hub->modelOf(QStringLiteral("1248")));

    // The manuals of the Help window and the guide of the first-use tip.
    s->helpActionTrigger();
    for (const char *button : { "pushButton_2", "pushButton_3", "pushButton_6", "pushButton_7" })
        s->helpWindow->findChild<QPushButton *>(QLatin1String(button))->click();
    QCOMPARE(boxes(), QString());
    QCOMPARE(m_opened,
        (QStringList { files + ManualNames[0], files + QStringLiteral("Driver_instruction_manual/"),
            files + ManualNames[1], files + ManualNames[2] }));
    m_opened.clear();
    hub->firstUseTipDialog->findChild<QPushButton *>(QStringLiteral("pushButton"))->click();
    QCOMPARE(m_opened, QStringList { m_program->path() + QLatin1Char('/') + GuideName });
    // The tip says what Linux needs in place of the installer, and nothing
    // about a missing file.
    QCOMPARE(boxes(), QString());
    QCOMPARE(seam.last()->title, QStringLiteral("Tips 1"));
    QCOMPARE(seam.last()->text, usbDriverSetupNotice());
}

QTEST_MAIN(TestStartAnywhere)
#include "tst_startanywhere.moc"

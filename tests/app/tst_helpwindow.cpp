// The help page inside the shell: its visible buttons, the paths each asks
// the document opener for (taken from the working directory at the click),
// closing that only hides, and the desktop opener's notice for a missing
// file.

#include "shellfixture.h"

#include "app/documents.h"
#include "app/helpmainwindow.h"
#include "support/tablefixtures.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

// Each case gets a new shell from init(), with a recorder in place of the document opener, so a
// click leaves a path in m_opened and starts no desktop program. Only the missing-document case
// puts the desktop opener back.
class tst_HelpWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void page();
    void buttonOpens_data();
    void buttonOpens();
    void closingOnlyHides();
    void missingDocumentIsNamed();

private:
    // Finds the sub-window by its place in creation order, so the result depends on the order in
    // which the shell adds its sub-windows.
    QMdiSubWindow *helpSub() const
    {
        return m_shell->shell->mdiArea->subWindowList(QMdiArea::CreationOrder).at(HelpIndex);
    }
    // Gives null for an unknown name, and the callers use the result unchecked; renaming a button
    // in the form therefore breaks these tests.
    QPushButton *button(const char *name) const
    {
        return m_shell->shell->helpWindow->findChild<QPushButton *>(QLatin1String(name));
    }

    std::unique_ptr<StartedShell> m_shell;
    QStringList m_opened;
};

void tst_HelpWindow::init()
{
    m_shell = std::make_unique<StartedShell>();
    m_opened.clear();
    // The opener is shared by the whole program and captures this object, so cleanup() has to take
    // it out again. Returning true reports the document as opened.
    documents::setOpener([this](QWidget *, const QString &path) {
        m_opened << path;
        return true;
    });
}

void tst_HelpWindow::cleanup()
{
    documents::setOpener(nullptr);
    m_shell.reset();
}

void tst_HelpWindow::page()
{
    HelpMainWindow *help = m_shell->shell->helpWindow;
    QCOMPARE(help->mainMainWindow, m_shell->shell.get());
    QCOMPARE(help->windowTitle(), QStringLiteral("帮助"));
    QCOMPARE(help->size(), QSize(607, 308));
    QVERIFY(help->isHidden());
    QVERIFY(helpSub()->isHidden());

    m_shell->shell->helpActionTrigger();
    QVERIFY(helpSub()->isVisible() && help->isVisible());

    // isVisible() is true only once the page and its parents are shown, so the buttons are
    // collected after the help action.
    QStringList visible;
    for (const QPushButton *b : help->findChildren<QPushButton *>())
        if (b->isVisible())
            visible << b->text();
    // Both lists are sorted because only the set of texts matters, not the order of the child
    // objects.
    visible.sort();
    QStringList expected { "关闭", "打开软件使用手册", "打开控制器使用说明书",
        "打开CANOPEN通讯手册" };
    expected.sort();
    QCOMPARE(visible, expected);
    // This loop takes in the hidden buttons as well.
    for (const QPushButton *b : help->findChildren<QPushButton *>())
        QCOMPARE(b->cursor().shape(), Qt::PointingHandCursor);

    auto label
        = [help](const char *name) { return help->findChild<QLabel *>(QLatin1String(name)); };
    QVERIFY(label("label_4")->text().isEmpty());
    QVERIFY(label("label_6")->text().isEmpty());
    QVERIFY(label("label_7")->openExternalLinks());
    QCOMPARE(label("label_7")->text(),
        QStringLiteral("<a href=\"http://www.kelvo.example/\">http://www.kelvo.example/</a>"));
}

void tst_HelpWindow::buttonOpens_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("path"); // below the working directory
    QTest::newRow("software manual") << "pushButton_2"
                                     << "/file/通用伺服控制器v1.0.A用户手册.pdf";
    QTest::newRow("manual folder") << "pushButton_3"
                                   << "/file/Driver_instruction_manual/";
    QTest::newRow("CANopen manual")
        << "pushButton_6"
        << "/file/Driver_instruction_manual/Kelvo伺服驱动器CANOPEN说明.pdf";
    // click() also works on a hidden button as long as it is enabled, so the actions of the hidden
    // buttons can be tested too.
    QTest::newRow("custom CAN (hidden)") << "pushButton_5"
                                         << "/file/Driver_instruction_manual/";
    QTest::newRow("simple custom CAN (hidden)")
        << "pushButton_7"
        << "/file/Driver_instruction_manual/单轴简易版自定义CAN协议.pdf";
}

void tst_HelpWindow::buttonOpens()
{
    QFETCH(QString, button);
    QFETCH(QString, path);
    m_shell->shell->helpActionTrigger();
    QTemporaryDir dir;
    {
        // The directory of the moment of the click counts.
        tablefixtures::CurrentDirectory cwd(dir.path());
        // this-> is needed because the fetched string button hides the method of the same name.
        this->button(qPrintable(button))->click();
    }
    // The path is the working directory with the row's text appended, so each row begins with a
    // slash and the folder rows keep their closing one. Checking after the inner block shows that
    // the path was fixed at the click.
    QCOMPARE(m_opened, QStringList { dir.path() + path });
    QCOMPARE(m_shell->seam->messageCount(), 0);
    QVERIFY(m_shell->shell->helpWindow->isVisible());
}

void tst_HelpWindow::closingOnlyHides()
{
    HelpMainWindow *help = m_shell->shell->helpWindow;
    // QPointer turns null when its object is deleted, so it tells a hidden page from a destroyed
    // one.
    QPointer<HelpMainWindow> alive(help);

    m_shell->shell->helpActionTrigger();
    QTest::mouseClick(button("pushButton"), Qt::LeftButton);
    QVERIFY(alive && help->isHidden() && helpSub()->isHidden());
    // The close button must not ask for any document.
    QVERIFY(m_opened.isEmpty());

    m_shell->shell->helpActionTrigger();
    QVERIFY(help->isVisible());
    helpSub()->close(); // the title-bar button
    QVERIFY(alive && help->isHidden() && helpSub()->isHidden());

    m_shell->shell->helpActionTrigger();
    QVERIFY(help->isVisible() && helpSub()->isVisible());
    // A button hidden on purpose stays hidden when its parent is shown again, so reopening must
    // not bring it out.
    QCOMPARE(button("pushButton_5")->isHidden(), true);
    QCOMPARE(helpSub()->widget(), help);
}

void tst_HelpWindow::missingDocumentIsNamed()
{
    QTemporaryDir dir;
    // The temporary directory is new and empty, so this file cannot exist.
    const QString path = dir.filePath("file/none.pdf");
    // Replaces the recorder that init() installed, which would answer true for any path.
    documents::setOpener(nullptr); // the desktop's own opening
    QVERIFY(!documents::open(nullptr, path));
    QCOMPARE(m_shell->seam->messageCount(), 1);
    QCOMPARE(m_shell->seam->last()->kind, RecordingSeam::Kind::Warning);
    QCOMPARE(m_shell->seam->last()->title, QStringLiteral("Tips"));
    // The notice shows the path with the platform's separators, so the expected text is converted
    // the same way.
    QCOMPARE(m_shell->seam->last()->text,
        QStringLiteral("The file or folder was not found:\n") + QDir::toNativeSeparators(path));
}

QTEST_MAIN(tst_HelpWindow)
#include "tst_helpwindow.moc"

// The group tree of the parameter table: classification codes, children,
// login-only groups hidden, the end of the tree at the first empty code, the
// colours, and the click that shows a group's table.

#include "monitor/mainwindow1.h"
#include "table/grouptree.h"
#include "hub/mainwindow.h"
#include "table/workbook.h"
#include "support/recordingseam.h"
#include "support/tablefixtures.h"

#include <QStandardItem>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include <memory>

namespace
{

const QColor kHighlight(51, 194, 255);
const QColor kWhite(255, 255, 255);

} // namespace

class tst_GroupTree : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void parseClassification_data();
    void parseClassification();
    void loginOnlyRows_data();
    void loginOnlyRows();
    void treeFromTheWorkbook();
    void clickShowsTheGroupTable();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<RecordingSeam> m_seam;
    std::unique_ptr<MainWindow1> m_monitor;
    MainWindow *m_hub = nullptr;
};

void tst_GroupTree::initTestCase()
{
    QVERIFY(m_dir.isValid());
    tablefixtures::Rows rows { tablefixtures::headerRow() };
    auto addRow = [&rows](const QString &address, const QString &group, const QString &code,
                      const QStringList &children = {}) {
        rows << tablefixtures::parameterRow(address, "P" + address, "0", "Uint16", "读写", "1",
            group, QString(), "D", code, children);
    };
    for (int g = 1; g <= 11; ++g)
        addRow(QString::number(0x1000 + g, 16).toUpper(), QString::number(g),
            QStringLiteral("%1Group %1").arg(g),
            g == 1 ? QStringList { "Child 1", "Child 2", "", "After the gap" } : QStringList {});
    addRow("100C", "12", "12*Service", { "Calibration" });
    addRow("100D", "13", "13Last");
    // An empty code ends the tree, whatever follows.
    addRow("100E", "13", "");
    addRow("100F", "13", "14Ignored", { "Never" });
    const QString error
        = tablefixtures::writeWorkbooks({ { m_dir.filePath("file/QM37H25_English.xlsx"), rows } });
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void tst_GroupTree::init()
{
    tablefixtures::CurrentDirectory cwd(m_dir.path());
    m_seam = std::make_unique<RecordingSeam>();
    m_monitor = std::make_unique<MainWindow1>(nullptr, QString());
    m_hub = m_monitor->paraTableWindow;
    // The fixture lacks the addresses the windows rely on; that is the one box.
    QCOMPARE(m_seam->messageCount(), 1);
    QCOMPARE(m_seam->entries.at(0).title, QStringLiteral("检测UI配置"));
}

void tst_GroupTree::cleanup()
{
    m_monitor.reset();
    m_seam.reset();
}

void tst_GroupTree::parseClassification_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("digits");
    QTest::addColumn<bool>("loginOnly");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("loginCode");
    QTest::newRow("number and name") << "1Basic" << 1 << false << "Basic"
                                     << "1B";
    QTest::newRow("login only") << "12*Name" << 2 << true << "Name"
                                << "12*";
    QTest::newRow("zeros are digits") << "007x" << 3 << false << "x"
                                      << "007x";
    QTest::newRow("no number") << "Name" << 0 << false << "Name"
                               << "N";
    QTest::newRow("star without name") << "3*" << 1 << true << ""
                                       << "3*";
    QTest::newRow("star inside the name") << "4A*B" << 1 << false << "A*B"
                                          << "4A";
}

void tst_GroupTree::parseClassification()
{
    QFETCH(QString, code);
    const grouptree::GroupEntry e = grouptree::parseClassification(code);
    QTEST(e.digitCount, "digits");
    QTEST(e.loginOnly, "loginOnly");
    QTEST(e.name, "name");
    QTEST(grouptree::loginCode(e), "loginCode");
}

void tst_GroupTree::loginOnlyRows_data()
{
    QTest::addColumn<QString>("codes");
    QTest::addColumn<QVector<int>>("rows");
    QTest::newRow("two login-only groups") << "1B-12*-3*" << QVector<int> { 11, 2 };
    QTest::newRow("none") << "1B-2M" << QVector<int> {};
    QTest::newRow("empty list") << "" << QVector<int> {};
    QTest::newRow("star without number") << "*-2*" << QVector<int> { 1 };
    QTest::newRow("an empty code ends the walk") << "1*--2*" << QVector<int> { 0 };
}

void tst_GroupTree::loginOnlyRows()
{
    QFETCH(QString, codes);
    QTEST(grouptree::loginOnlyRows(codes), "rows");
}

void tst_GroupTree::treeFromTheWorkbook()
{
    QCOMPARE(m_hub->groupCount, 13);
    const QStandardItemModel *tree = m_hub->treeModels.value(0);
    QVERIFY(tree);
    const QTreeView *view = m_hub->findChild<QTreeView *>("m_treeView");
    QCOMPARE(view->model(), tree);
    QVERIFY(view->isHeaderHidden());
    QCOMPARE(tree->rowCount(), 13);
    QCOMPARE(m_hub->groupModels.size(), 13);

    for (int g = 0; g < 13; ++g) {
        const QStandardItem *item = tree->item(g);
        QCOMPARE(m_hub->treeItems.value(g), item);
        const QString name = g == 11 ? QStringLiteral("Service")
            : g == 12                ? QStringLiteral("Last")
                                     : QStringLiteral("Group %1").arg(g + 1);
        QCOMPARE(item->text(), name);
        QCOMPARE(item->toolTip(), name);
        QCOMPARE(item->statusTip(), name);
        QCOMPARE(int(item->flags()), 0x31);
        // The login-only group stays hidden until sign-in.
        QCOMPARE(view->isRowHidden(g, QModelIndex()), g == 11);
        QCOMPARE(item->background().color(), g == 0 ? kHighlight : QColor(Qt::black));
    }

    const QStandardItem *first = tree->item(0);
    QCOMPARE(first->rowCount(), 2);
    QCOMPARE(first->child(0)->text(), QStringLiteral("Child 1"));
    QCOMPARE(first->child(1)->text(), QStringLiteral("Child 2"));
    QCOMPARE(int(first->child(1)->flags()), 0x31);
    QCOMPARE(m_hub->treeChildren.value(0).count, 2);
    QCOMPARE(m_hub->treeChildren.value(0).items.value(1), first->child(1));
    QCOMPARE(m_hub->treeChildren.value(1).count, 0);
    QCOMPARE(tree->item(1)->rowCount(), 0);
    QCOMPARE(m_hub->treeChildren.value(11).count, 1);

    QStringList codes;
    for (int g = 1; g <= 11; ++g)
        codes << QStringLiteral("%1G").arg(g);
    codes << "12*"
          << "13L";
    QCOMPARE(m_hub->loginOnlyCodes, codes.join('-'));
}

void tst_GroupTree::clickShowsTheGroupTable()
{
    QTreeView *view = m_hub->findChild<QTreeView *>("m_treeView");
    const QTableView *table = m_hub->findChild<QTableView *>("m_tableView");
    const QStandardItemModel *tree = m_hub->treeModels.value(0);
    QCOMPARE(table->model(), m_hub->groupModels.value(0));
    QVERIFY(m_hub->uiReady);

    // The form connects the view's click to the slot by name.
    emit view->clicked(tree->index(2, 0));
    QCOMPARE(m_hub->currentIndex, 2);
    QCOMPARE(table->model(), m_hub->groupModels.value(2));
    QCOMPARE(table->model()->index(0, 0).data().toString(), QStringLiteral("1003"));
    QVERIFY(table->isColumnHidden(4) && table->isColumnHidden(22) && !table->isColumnHidden(3));
    QCOMPARE(m_hub->treeItems.value(2)->background().color(), kHighlight);
    QCOMPARE(m_hub->treeItems.value(0)->background().color(), kWhite);
    QCOMPARE(m_hub->treeItems.value(12)->background().color(), kWhite);

    // A child entry changes nothing.
    emit view->clicked(tree->item(0)->child(1)->index());
    QCOMPARE(m_hub->currentIndex, 2);
    QCOMPARE(table->model(), m_hub->groupModels.value(2));

    // Before the window is ready clicks are ignored.
    m_hub->uiReady = false;
    m_hub->on_m_treeView_clicked(tree->index(5, 0));
    QCOMPARE(m_hub->currentIndex, 2);
    m_hub->uiReady = true;
    m_hub->on_m_treeView_clicked(tree->index(12, 0));
    QCOMPARE(table->model(), m_hub->groupModels.value(12));
    // The rows past the end of the tree still belong to their group.
    QCOMPARE(table->model()->rowCount(), 3);
}

QTEST_MAIN(tst_GroupTree)
#include "tst_grouptree.moc"

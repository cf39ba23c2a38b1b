// The monitor's dashboard: the instruments it places, the set-value rows it
// hides, the set values it copies from the parameter table (with the box for
// a missing set-point parameter), and the double click on a gauge that shows
// or hides its row.

#include "app/shellfixture.h"
#include "monitor/form.h"
#include "monitor/knobbox.h"
#include "monitor/mainwindow1.h"
#include "monitor/qmeter.h"
#include "monitor/wheelbox.h"
#include "hub/mainwindow.h"
#include "support/recordingseam.h"
#include "support/tablefixtures.h"

#include "ui_mainwindow1.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QStandardItem>
#include <QTemporaryDir>
#include <QtTest>

#include <qwt_knob.h>
#include <qwt_thermo.h>

#include <memory>

namespace
{

// dashboardBoxes matches on this text and cuts it off, so what the tests compare is only the
// address that follows it.
const QString kMissingText = QStringLiteral("初始化UI没有该地址，不符合规则！");

// The dashboard's boxes among everything the seam saw.
QStringList dashboardBoxes(const RecordingSeam &seam)
{
    QStringList out;
    // Title and opening text must both match, so other boxes the seam saw are left out. The seam's
    // order is kept and repeats are not merged, so comparing the result with a list checks the
    // order and the number of boxes too. A box reading kMissingText followed by 1002 gives "1002".
    for (const RecordingSeam::Entry &e : seam.entries)
        if (e.title == QStringLiteral("参数表") && e.text.startsWith(kMissingText))
            out << e.text.mid(kMissingText.size());
    return out;
}

// A Qt message handler is a plain function without a user pointer, so the list it appends to has
// to be reachable globally. Null means that nothing is collected.
QStringList *g_messages = nullptr;

// Takes the place of the previous handler while installed and does not pass messages on to it:
// debug and info messages are dropped, the rest go to the list.
void collectMessage(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (g_messages && type != QtDebugMsg && type != QtInfoMsg)
        g_messages->append(text);
}

// Collects every warning (and worse) emitted while it lives.
class MessageCollector
{
public:
    // The list must outlive the collector. Two collectors must not overlap, because they share
    // g_messages and the first one destroyed sets it to null.
    explicit MessageCollector(QStringList *into)
    {
        // Set before the handler is installed, so that the first message already has a list to go
        // to.
        g_messages = into;
        m_previous = qInstallMessageHandler(collectMessage);
    }
    ~MessageCollector()
    {
        // The old handler goes back before the pointer is cleared, the reverse of the
        // constructor's order.
        qInstallMessageHandler(m_previous);
        g_messages = nullptr;
    }

private:
    QtMessageHandler m_previous;
};

// Every widget of the three set-value rows.
QList<QWidget *> setValueRowWidgets(const MainWindow1 &monitor)
{
    QList<QWidget *> widgets;
    for (int r = 0; r < 3; ++r)
        widgets << monitor.setValueLabels[r] << monitor.setValueEdits[r] << monitor.successLabels[r]
                << monitor.setValueBoxes[r];
    // Two widgets outside the per-row arrays. With four widgets for each of three rows the list
    // holds 14, and a null among them is caught by the caller, not here.
    widgets << monitor.checkBox3 << monitor.speedSetLabel;
    return widgets;
}

} // namespace

// The workbooks are written once and then only read. Each test function builds its own window, so
// a toggled row or a changed needle does not carry over to the next one.
class TestDashboard : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void instrumentsAndHiddenRows();
    void afterStartUpTheInstrumentsShow();
    void setValuesFromTheTable_data();
    void setValuesFromTheTable();
    void doubleClickTogglesTheRow_data();
    void doubleClickTogglesTheRow();

private:
    // Holds one directory per fixture, named like the fixture column of
    // setValuesFromTheTable_data. QTemporaryDir removes it together with the test object.
    QTemporaryDir m_dir;
};

void TestDashboard::initTestCase()
{
    QVERIFY(m_dir.isValid());
    using tablefixtures::parameterRow;
    // Builds the rows of one workbook from short entries of address, value and type. A fourth
    // element replaces the default "D", as "H" does for 1002. The row count is 1 only while the
    // header stands alone, so just the first parameter gets "1Group".
    auto book = [](const QList<QStringList> &parameters) {
        tablefixtures::Rows rows { tablefixtures::headerRow() };
        for (const QStringList &p : parameters)
            rows << parameterRow(p[0], "P" + p[0], p[1], p[2], "读写", "1", "1", QString(),
                p.value(3, "D"), rows.size() == 1 ? "1Group" : QString());
        return rows;
    };
    // Each workbook has the same relative path below its own directory, so changing the current
    // directory is enough to choose a table. The values are picked for their edges: 40000 is above
    // 32767, 00FF is not a decimal number, and 2147483647 is the largest int.
    const QMap<QString, tablefixtures::Rows> books {
        { m_dir.filePath("no speed/file/QM37H25_English.xlsx"),
            book({ { "1000", "1", "Uint16" }, { "1001", "40000", "Int16" },
                { "1008", "-1234567", "Int32" } }) },
        { m_dir.filePath("hex text/file/QM37H25_English.xlsx"),
            book({ { "1001", "-5", "Int16" }, { "1002", "00FF", "Uint16", "H" },
                { "1008", "2147483647", "Int32" } }) },
        { m_dir.filePath("none/file/QM37H25_English.xlsx"), book({ { "1000", "1", "Uint16" } }) },
    };
    // An empty text means success. A failure in initTestCase makes Qt Test skip the test
    // functions, so none of them runs on half-written fixtures.
    const QString error = tablefixtures::writeWorkbooks(books);
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void TestDashboard::instrumentsAndHiddenRows()
{
    RecordingSeam seam;
    MainWindow1 monitor(nullptr, QString());
    // The shipped table holds every set-point parameter.
    QCOMPARE(dashboardBoxes(seam), QStringList());

    // The index is the instrument's type, 0 to 3, and is the same for frames, forms and meters.
    // The set-value rows count from 0 as well but start at the second frame.
    QWidget *frames[4]
        = { monitor.ui->widget, monitor.ui->widget_2, monitor.ui->widget_3, monitor.ui->widget_4 };
    for (int type = 0; type < 4; ++type) {
        Form *panel = monitor.forms[type];
        QVERIFY(panel);
        QCOMPARE(panel->type, type);
        QCOMPARE(panel->parentWidget(), frames[type]);
        QVERIFY(panel->isHidden());
        QCOMPARE(panel->size(), QSize(240, 165));
        QCOMPARE(panel->valueLabel->text(), QStringLiteral("-----"));

        QMeter *meter = monitor.meters[type];
        QVERIFY(meter);
        QCOMPARE(meter->meterType, type);
        QCOMPARE(meter->owner, &monitor);
        QCOMPARE(meter->parentWidget(), frames[type]);
        // indexOf gives -1 for a widget that is not in the layout, so this checks both that the
        // meter is managed by the frame's layout and that it is the first item there.
        QVERIFY(frames[type]->layout()->indexOf(meter) == 0);
    }
    QCOMPARE(monitor.forms[2]->toolTip(),
        QStringLiteral("The pink pointer represents the speed setting value, and the blue "
                       "pointer represents the speed feedback value"));
    QCOMPARE(monitor.forms[3]->statusTip(), monitor.forms[3]->toolTip());

    // Set-value rows: all hidden, the right ranges, the monitor watching the
    // boxes' keys.
    for (QWidget *w : setValueRowWidgets(monitor)) {
        QVERIFY(w);
        QVERIFY2(w->isHidden(), w->metaObject()->className());
    }
    QVERIFY(!monitor.checkBox3->isEnabled());
    QCOMPARE(monitor.checkBox3->size(), QSize(20, 20));
    QCOMPARE(monitor.speedSetLabel->text(), QStringLiteral("速度设定值"));
    QCOMPARE(monitor.speedSetLabel->parentWidget(), &monitor);
    // Indexed by row. The first range is that of a signed 16-bit number, which is why the box
    // shows 32767 for a table value of 40000 in setValuesFromTheTable.
    const QPair<int, int> ranges[3]
        = { { -32768, 32767 }, { -1000000, 1000000 }, { INT_MIN, INT_MAX } };
    const char *patterns[3] = { "[-][0-9]{1,8}", "[-][0-9]{1,8}", "[-][0-9]{1,11}" };
    for (int r = 0; r < 3; ++r) {
        QCOMPARE(monitor.setValueLabels[r]->text(), QStringLiteral("setting:"));
        QCOMPARE(monitor.successLabels[r]->text(), QStringLiteral("Success"));
        QCOMPARE(monitor.setValueBoxes[r]->minimum(), ranges[r].first);
        QCOMPARE(monitor.setValueBoxes[r]->maximum(), ranges[r].second);
        // Row r belongs to frame r + 1, because the gauge of type 0 has no set-value row.
        QCOMPARE(monitor.setValueLabels[r]->parentWidget(), frames[r + 1]);
        QCOMPARE(monitor.setValueBoxes[r]->parentWidget(), frames[r + 1]);
        const auto *validator
            = qobject_cast<const QRegularExpressionValidator *>(monitor.setValueEdits[r]->validator());
        // The cast gives null both for an edit without a validator and for one of another class,
        // so this one check covers both before the pattern is read.
        QVERIFY(validator);
        QCOMPARE(validator->regularExpression().pattern(), QString::fromLatin1(patterns[r]));
    }

    // Dials and temperature columns.
    QCOMPARE(monitor.electricAngleKnob->knobType, 4);
    QCOMPARE(monitor.electricAngleKnob->parentWidget(), monitor.ui->groupBox_10);
    QCOMPARE(monitor.mechanicalAngleKnob->knobType, 5);
    QCOMPARE(monitor.mechanicalAngleKnob->parentWidget(), monitor.ui->groupBox_9);
    // The labels are looked up by the same numbers that the knobs carry as knobType, 4 for the
    // electric and 5 for the mechanical angle.
    QCOMPARE(monitor.angleLabels.value(4), monitor.electricAngleLabel);
    QCOMPARE(monitor.angleLabels.value(5), monitor.mechanicalAngleLabel);
    QCOMPARE(monitor.electricAngleLabel->text(), QStringLiteral("-----"));
    QCOMPARE(monitor.electricAngleLabel->parentWidget(), monitor.ui->groupBox_10);
    QCOMPARE(monitor.ui->groupBox_9->title(), QStringLiteral("Mechanical angle"));
    QCOMPARE(monitor.ui->groupBox_10->title(), QStringLiteral("Electric angle"));

    QCOMPARE(monitor.cpuTemperatureWheel->parentWidget(), monitor.ui->widget_6);
    QCOMPARE(monitor.cpuTemperatureWheel->thermo->upperBound(), 120.0);
    QCOMPARE(monitor.driveTemperatureWheel->parentWidget(), monitor.ui->widget_5);
    QCOMPARE(monitor.driveTemperatureWheel->thermo->upperBound(), 150.0);
    QCOMPARE(monitor.ui->label_34->text(), QStringLiteral("CPU"));
    QCOMPARE(monitor.ui->label_35->text(), QStringLiteral("Driver"));
}

void TestDashboard::afterStartUpTheInstrumentsShow()
{
    StartedShell s;
    MainWindow1 *monitor = s->mainWindow1;
    // A child counts as visible only while its ancestors are visible too, so the checks below mean
    // something only once the monitor itself is.
    QVERIFY(monitor && monitor->isVisible());
    QCOMPARE(dashboardBoxes(*s.seam), QStringList());

    for (QMeter *meter : monitor->meters) {
        QVERIFY(meter->isVisible());
        // Laid out in its frame, at least at its minimum size.
        QVERIFY(meter->width() >= 80 && meter->height() >= 80);
        // At the size it has on screen it paints without a warning, and a
        // new value moves the needle.
        QStringList messages;
        QImage atZero(meter->size(), QImage::Format_ARGB32);
        QImage atHalf(meter->size(), QImage::Format_ARGB32);
        {
            // The inner block ends the collector before the list is examined, so the usual handler
            // is back when a failure is reported.
            MessageCollector collect(&messages);
            meter->render(&atZero);
            // Taken from the meter's own maximum, so the same step fits a gauge of whatever scale.
            meter->setValue(meter->maxValue() / 2);
            meter->render(&atHalf);
        }
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join('\n')));
        // One differing pixel is enough here; where the needle points is not checked.
        QVERIFY(atZero != atHalf);
    }
    for (KnobBox *knob : { monitor->electricAngleKnob, monitor->mechanicalAngleKnob }) {
        QVERIFY(knob->isVisible());
        QVERIFY(knob->knob->isVisible());
        // The box's own two labels stay hidden. The angles are shown in the monitor's separate
        // labels, which are checked below.
        QVERIFY(knob->captionLabel->isHidden() && knob->valueLabel->isHidden());
    }
    for (WheelBox *wheel : { monitor->cpuTemperatureWheel, monitor->driveTemperatureWheel }) {
        QVERIFY(wheel->isVisible());
        QVERIFY(wheel->thermo->isVisible());
    }
    QVERIFY(monitor->ui->lineEdit->isVisible() && monitor->ui->lineEdit_2->isVisible());
    QVERIFY(monitor->electricAngleLabel->isVisible() && monitor->mechanicalAngleLabel->isVisible());
    for (Form *panel : monitor->forms)
        QVERIFY(!panel->isVisible());
    for (QWidget *w : setValueRowWidgets(*monitor))
        QVERIFY2(!w->isVisible(), w->metaObject()->className());

    // The set values came from the shipped table.
    const char *addresses[3] = { "1001", "1002", "1008" };
    // The edits are compared with the table's items and not with fixed texts, so another value in
    // the shipped table does not break the test. Rows 0, 1 and 2 stand for 1001, 1002 and 1008.
    for (int r = 0; r < 3; ++r) {
        const QStandardItem *item = monitor->paraTableWindow->valueItem(addresses[r]);
        QVERIFY(item);
        QCOMPARE(monitor->setValueEdits[r]->text(), item->text());
    }
}

void TestDashboard::setValuesFromTheTable_data()
{
    // The fixture is a directory name inside m_dir, and missing lists the addresses in the order
    // of their boxes. The edits and boxes columns have one element per row of the dashboard.
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QStringList>("missing");
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<QList<int>>("boxes");

    // The edit keeps the table's text while the spin box limits the number to its range: 40000
    // stays "40000" in the edit and becomes 32767 in the box. -1234567 fits the third row's range,
    // though it would not fit the second's.
    QTest::newRow("no 1002: one box, speed empty and 0; 40000 clamped")
        << "no speed" << QStringList { "1002" } << QStringList { "40000", "", "-1234567" }
        << QList<int> { 32767, 0, -1234567 };
    QTest::newRow("hex text goes to the edit, 0 to the box")
        << "hex text" << QStringList {} << QStringList { "-5", "00FF", "2147483647" }
        << QList<int> { -5, 0, 2147483647 };
    // A missing address must not end the copying, so all three are reported.
    QTest::newRow("none of the three: one box each, in order")
        << "none" << QStringList { "1001", "1002", "1008" } << QStringList { "", "", "" }
        << QList<int> { 0, 0, 0 };
}

void TestDashboard::setValuesFromTheTable()
{
    QFETCH(QString, fixture);
    QFETCH(QStringList, missing);
    QFETCH(QStringList, edits);
    QFETCH(QList<int>, boxes);

    // Created before the window, because the boxes are raised while the constructor runs.
    RecordingSeam seam;
    std::unique_ptr<MainWindow1> monitor;
    {
        // The directory is changed only while the window is built. The window is declared outside
        // this block so that it outlives the change.
        tablefixtures::CurrentDirectory cwd(m_dir.filePath(fixture));
        monitor = std::make_unique<MainWindow1>(nullptr, QString());
    }
    QCOMPARE(dashboardBoxes(seam), missing);
    for (const RecordingSeam::Entry &e : seam.entries)
        if (e.title == QStringLiteral("参数表"))
            QCOMPARE(e.kind, RecordingSeam::Kind::Critical);
    for (int r = 0; r < 3; ++r) {
        QCOMPARE(monitor->setValueEdits[r]->text(), edits[r]);
        QCOMPARE(monitor->setValueBoxes[r]->value(), boxes[r]);
    }
    // The dashboard was built all the same.
    for (QMeter *meter : monitor->meters)
        QVERIFY(meter);
    QVERIFY(monitor->electricAngleKnob && monitor->driveTemperatureWheel);
}

void TestDashboard::doubleClickTogglesTheRow_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("upperHalf");
    QTest::addColumn<int>("mouseButton"); // a Qt::MouseButton
    QTest::addColumn<int>("row"); // -1: nothing toggles

    // A gauge of type t toggles row t - 1, and only with the left button. Types 1 and 2 react in
    // the lower half only, type 3 in both halves, type 0 not at all.
    QTest::newRow("voltage: nothing") << 0 << false << int(Qt::LeftButton) << -1;
    QTest::newRow("current, lower half") << 1 << false << int(Qt::LeftButton) << 0;
    QTest::newRow("current, upper half: nothing") << 1 << true << int(Qt::LeftButton) << -1;
    QTest::newRow("speed, lower half") << 2 << false << int(Qt::LeftButton) << 1;
    QTest::newRow("speed, upper half: nothing") << 2 << true << int(Qt::LeftButton) << -1;
    QTest::newRow("position, upper half") << 3 << true << int(Qt::LeftButton) << 2;
    QTest::newRow("position, lower half") << 3 << false << int(Qt::LeftButton) << 2;
    QTest::newRow("speed, right button: nothing") << 2 << false << int(Qt::RightButton) << -1;
    QTest::newRow("position, middle button: nothing") << 3 << true << int(Qt::MiddleButton) << -1;
}

void TestDashboard::doubleClickTogglesTheRow()
{
    QFETCH(int, type);
    QFETCH(bool, upperHalf);
    QFETCH(int, mouseButton);
    const auto button = Qt::MouseButton(mouseButton);
    QFETCH(int, row);

    RecordingSeam seam;
    MainWindow1 monitor(nullptr, QString());
    monitor.resize(1100, 780);
    monitor.show();
    // Visibility and geometry are read below, and both need a window that is really shown and laid
    // out.
    QVERIFY(QTest::qWaitForWindowExposed(&monitor));
    QMeter *meter = monitor.meters[type];
    // A quarter or three quarters of the height, well away from the middle: on a meter 80 pixels
    // high, y is 20 or 60.
    const QPoint at(meter->width() / 2, upperHalf ? meter->height() / 4 : meter->height() * 3 / 4);

    // Rows whose caption and box are shown; a row with only one of them
    // shown, or with its edit or "Success" shown, counts as 10 + row.
    auto shownRows = [&] {
        QList<int> shown;
        for (int r = 0; r < 3; ++r) {
            const bool caption = monitor.setValueLabels[r]->isVisible();
            const bool box = monitor.setValueBoxes[r]->isVisible();
            const bool others
                = monitor.setValueEdits[r]->isVisible() || monitor.successLabels[r]->isVisible();
            // A half-shown row gets a number that no expected list contains. If row 1 showed its
            // edit as well, the result would be 11 and not 1, and the comparison would fail.
            if (caption != box || others)
                shown << 10 + r;
            else if (caption)
                shown << r;
        }
        return shown;
    };
    const QList<int> none;
    const QList<int> toggled = row < 0 ? none : QList<int> { row };

    QTest::mouseDClick(meter, button, {}, at);
    QCOMPARE(shownRows(), toggled);
    // Row -1 stands for no row and must not be used as an index.
    if (row >= 0) {
        // Shown, the row sits under the gauge in its frame.
        QVERIFY(monitor.setValueBoxes[row]->geometry().top() >= meter->geometry().bottom());
    }
    // The same double click again has to undo the first. Where nothing toggled, the list must
    // simply still be empty.
    QTest::mouseDClick(meter, button, {}, at);
    QCOMPARE(shownRows(), none);
}

QTEST_MAIN(TestDashboard)
#include "tst_dashboard.moc"

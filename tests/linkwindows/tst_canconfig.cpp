#include "link/canadapter.h"
#include "linkwindows/canconfigdialog.h"
#include "linkwindows/canthread.h"
#include "monitor/mainwindow1.h"
#include "hub/mainwindow.h"
#include "support/recordingcanadapter.h"
#include "support/recordingseam.h"

#include "ui_canconfigdialog.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

// The CAN adapter settings: the hub's defaults, the dialog's choice as it is
// stored, and the adapter layer, which on this platform has no adapter.
class TestCanConfig : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void hubDefaultsAndForm();
    void applyStoresChoice_data();
    void applyStoresChoice();
    void cancelAndOkButtons();
    void noAdapterOnThisPlatform();
    void threadDoesNoWork();

private:
    std::unique_ptr<RecordingSeam> m_seam;
    std::unique_ptr<MainWindow1> m_monitor;
    MainWindow *hub() const { return m_monitor->paraTableWindow; }
    CANConfigDialog *dialog() const { return hub()->canSettingsDialog; }
};

void TestCanConfig::init()
{
    m_seam = std::make_unique<RecordingSeam>();
    m_monitor = std::make_unique<MainWindow1>(nullptr, QString());
}

void TestCanConfig::cleanup()
{
    m_monitor.reset();
    m_seam.reset();
}

void TestCanConfig::hubDefaultsAndForm()
{
    const CanSettings &s = hub()->canSettings;
    QCOMPARE(hub()->canOpen, 0);
    QCOMPARE(s.deviceType, 3u);
    QCOMPARE(s.canIndex, 0u);
    QCOMPARE(s.deviceIndex, 0u);
    QCOMPARE(s.initConfig.acceptanceMask, 0xFFFFFFu);
    QCOMPARE(int(s.initConfig.timing0), 0x00);
    QCOMPARE(int(s.initConfig.timing1), 0x14);
    QCOMPARE(int(s.initConfig.mode), 0);
    QVERIFY(!s.extendedFrame && !s.remoteFrame);
    QCOMPARE(s.frameIds[0], 418u);
    QCOMPARE(s.frameIds[1], 419u);
    QCOMPARE(s.frameIds[2], 420u);

    CANConfigDialog *d = dialog();
    QVERIFY(d);
    QCOMPARE(d->hub, hub());
    QCOMPARE(d->objectName(), QStringLiteral("CANConfigDialog"));
    QCOMPARE(d->windowTitle(), QStringLiteral("Can basic parameters"));
    auto items = [](QComboBox *c) {
        QStringList texts;
        for (int i = 0; i < c->count(); ++i)
            texts << c->itemText(i);
        return texts;
    };
    QCOMPARE(items(d->ui->comboBox), (QStringList { "USBCAN1", "USBCAN2" }));
    QCOMPARE(items(d->ui->comboBox_2), (QStringList { "标准帧", "扩展帧" }));
    QCOMPARE(items(d->ui->comboBox_3), (QStringList { "数据帧", "远程帧" }));
    QCOMPARE(items(d->ui->comboBox_4), (QStringList { "1000" }));
    QCOMPARE(d->ui->label_2->text(), QStringLiteral("设备名称"));
    QCOMPARE(d->ui->label_5->text(), QStringLiteral("波特率选择(单位:K)"));
    QCOMPARE(d->ui->pushButton->text(), QStringLiteral("应用"));
    QCOMPARE(d->ui->pushButton_2->text(), QStringLiteral("确定"));
    QCOMPARE(d->ui->pushButton_3->text(), QStringLiteral("取消"));
    QVERIFY(hub()->canThread && !hub()->canThread->isRunning());
    QCOMPARE(hub()->canThread->hub, hub());
}

void TestCanConfig::applyStoresChoice_data()
{
    QTest::addColumn<int>("device");
    QTest::addColumn<int>("frameType");
    QTest::addColumn<int>("frameFormat");
    QTest::addColumn<QString>("bitRate");
    QTest::addColumn<uint>("deviceType");
    QTest::addColumn<uint>("canIndex");
    QTest::addColumn<int>("timing0");
    QTest::addColumn<int>("timing1");

    // The timing bytes start at 0xAB/0xCD so that "unchanged" shows.
    QTest::newRow("USBCAN1 500") << 0 << 0 << 0 << "500" << 3u << 0u << 0x00 << 0x1C;
    QTest::newRow("USBCAN1 1000") << 0 << 1 << 0 << "1000" << 3u << 0u << 0x00 << 0x14;
    QTest::newRow("USBCAN2 800") << 1 << 0 << 1 << "800" << 4u << 1u << 0x00 << 0x16;
    QTest::newRow("USBCAN2 250 unchanged") << 1 << 1 << 1 << "250" << 4u << 1u << 0xAB << 0xCD;
    QTest::newRow("other text unchanged") << 0 << 0 << 0 << "1M" << 3u << 0u << 0xAB << 0xCD;
}

void TestCanConfig::applyStoresChoice()
{
    QFETCH(int, device);
    QFETCH(int, frameType);
    QFETCH(int, frameFormat);
    QFETCH(QString, bitRate);
    QFETCH(uint, deviceType);
    QFETCH(uint, canIndex);
    QFETCH(int, timing0);
    QFETCH(int, timing1);

    RecordingCanAdapter adapter;
    hub()->canAdapter = &adapter;
    hub()->canSettings.initConfig.timing0 = 0xAB;
    hub()->canSettings.initConfig.timing1 = 0xCD;
    CANConfigDialog *d = dialog();
    // The form offers 1000 only; the other rates are added as a caller would.
    d->ui->comboBox_4->addItems({ "500", "800", "250", "1M" });
    d->ui->comboBox->setCurrentIndex(device);
    d->ui->comboBox_2->setCurrentIndex(frameType);
    d->ui->comboBox_3->setCurrentIndex(frameFormat);
    d->ui->comboBox_4->setCurrentText(bitRate);
    QCOMPARE(d->ui->comboBox_4->currentText(), bitRate);
    d->show();

    d->ui->pushButton->click(); // "应用"
    const CanSettings &s = hub()->canSettings;
    QCOMPARE(s.deviceType, deviceType);
    QCOMPARE(s.canIndex, canIndex);
    QCOMPARE(s.extendedFrame, frameType != 0);
    QCOMPARE(s.remoteFrame, frameFormat != 0);
    QCOMPARE(int(s.initConfig.timing0), timing0);
    QCOMPARE(int(s.initConfig.timing1), timing1);
    QCOMPARE(s.deviceIndex, 0u);
    QCOMPARE(s.frameIds[0], 418u);
    QVERIFY(d->isVisible());
    // Only stored: no adapter is opened and nothing is sent.
    QVERIFY(adapter.calls.isEmpty());
    QCOMPARE(m_seam->messageCount(), 0);
    hub()->canAdapter = noCanAdapter();
}

void TestCanConfig::cancelAndOkButtons()
{
    CANConfigDialog *d = dialog();
    d->ui->comboBox_4->addItem("500");
    d->show();
    d->ui->comboBox->setCurrentIndex(1);
    d->ui->comboBox_2->setCurrentIndex(1);
    d->ui->comboBox_3->setCurrentIndex(1);
    d->ui->comboBox_4->setCurrentText("500");

    d->ui->pushButton_3->click(); // "取消"
    QVERIFY(!d->isVisible());
    const CanSettings &s = hub()->canSettings;
    QCOMPARE(s.deviceType, 3u);
    QCOMPARE(s.canIndex, 0u);
    QVERIFY(!s.extendedFrame && !s.remoteFrame);
    QCOMPARE(int(s.initConfig.timing1), 0x14);

    d->show();
    d->ui->pushButton_2->click(); // "确定"
    QVERIFY(!d->isVisible());
    QCOMPARE(s.deviceType, 4u);
    QCOMPARE(s.canIndex, 1u);
    QVERIFY(s.extendedFrame && s.remoteFrame);
    QCOMPARE(int(s.initConfig.timing1), 0x1C);
}

void TestCanConfig::noAdapterOnThisPlatform()
{
    CanAdapter *adapter = hub()->canAdapter;
    QCOMPARE(adapter, noCanAdapter());
    const CanSettings &s = hub()->canSettings;
    QCOMPARE(adapter->OpenDevice(s.deviceType, s.deviceIndex), CanAdapter::Status::NoAdapter);
    QCOMPARE(adapter->InitCAN(s.deviceType, s.deviceIndex, s.canIndex, s.initConfig),
        CanAdapter::Status::NoAdapter);
    QCOMPARE(
        adapter->StartCAN(s.deviceType, s.deviceIndex, s.canIndex), CanAdapter::Status::NoAdapter);
    CanFrame frames[2];
    QCOMPARE(adapter->Transmit(s.deviceType, s.deviceIndex, s.canIndex, frames, 2), 0);
    QCOMPARE(adapter->CloseDevice(s.deviceType, s.deviceIndex), CanAdapter::Status::NoAdapter);
    QVERIFY(adapter->errorString().contains("adapter"));
}

void TestCanConfig::threadDoesNoWork()
{
    CanThread *thread = hub()->canThread;
    QSignalSpy emitted(thread, &CanThread::emit_to_read_return_data);
    QSignalSpy finished(thread, &QThread::finished);
    thread->start();
    QVERIFY(thread->wait(2000));
    QCOMPARE(emitted.size(), 0);
    QTRY_COMPARE(finished.size(), 1);
    // The oscilloscope's stop button quits it whether or not it runs.
    thread->quit();
    QVERIFY(!thread->isRunning());
}

QTEST_MAIN(TestCanConfig)
#include "tst_canconfig.moc"

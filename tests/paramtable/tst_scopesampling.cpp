// The oscilloscope's jobs on the hub's link: the sample decoder and the speed
// scale, the sweep intake into the monitor's buffers, and the set-up and
// sampling jobs against the simulated drive over USB and the serial line.
#include "support/scopefixture.h"

#include "monitor/mainwindow1.h"
#include "hub/mainwindow.h"
#include "table/parametercells.h"
#include "jobs/scopesamples.h"
#include "jobs/scopesampling.h"
#include "scope/osc_main.h"
#include "scope/plot.h"

#include <QComboBox>
#include <QPushButton>

#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

namespace
{

// Chooses the signal of channels 1-4 in the oscilloscope (-1 leaves the
// channel empty, so unselected).
void chooseSignals(OSC_MAIN *osc, const QList<int> &signalNumbers)
{
    // Index 0 of the combo is its empty entry, so signal n stands at index n + 1: { -1, 0 } gives
    // the indexes 0, 1, 0, 0. A list shorter than four leaves the remaining channels empty.
    for (int i = 0; i < 4; ++i)
        osc->channelSignalCombos[i]->setCurrentIndex(signalNumbers.value(i, -1) + 1);
}

// Sets the value in the hub's table. The simulated drive has registers of its own, so a test that
// needs both to agree also calls setReg.
void setTableValue(MainWindow *hub, const QString &address, const QString &text)
{
    paramcells::setRowValueText(hub->modelOf(address), hub->rowOf(address), text);
}

// Copies the samples out with the latest at index 0, so that a test can compare them with a plain
// list.
QVector<double> newestFirst(const ScopeChannel &channel)
{
    QVector<double> y;
    for (int i = 0; i < channel.size(); ++i)
        y << channel.yNewestFirst(i);
    return y;
}

// One tick of the sampling job, waited for until its read has ended.
bool sampleOnce(MainWindow *hub)
{
    // The spy has to exist before the tick, or a read that ends inside set_time12 would be missed.
    // The emptiness check comes first for the same reason: wait() only sees signals that arrive
    // after it is called, and would run its full 5 s.
    QSignalSpy ended(hub->scopeSampling, &ScopeSampling::sampleReadEnded);
    hub->set_time12();
    return !ended.isEmpty() || ended.wait(5000);
}

ReadReply replyWith(const QByteArray &channelBytes, int channel)
{
    // Zero-filled, so the channels that are not set read 0. Each channel takes four bytes from
    // offset 5 on: channel 1 has bytes 5-8, channel 2 bytes 9-12 and channel 4 bytes 17-20.
    ReadReply reply {};
    for (int i = 0; i < channelBytes.size(); ++i)
        reply[std::size_t(5 + 4 * (channel - 1) + i)] = std::uint8_t(channelBytes[i]);
    return reply;
}

} // namespace

class TestScopeSampling : public QObject
{
    Q_OBJECT
private slots:
    void decodesChannelValues_data();
    void decodesChannelValues();
    void scalesSpeedSignals_data();
    void scalesSpeedSignals();
    void missingRatedSpeedLeavesSpeedUnscaled();
    void sweepIntake();
    void pausedAndUnselectedChannels();

    void setupWritesReachTheDriveInOrder();
    void setupThatTheDriveDoesNotAnswer();
    void serialSetupWritesNothing();
    void rampArrives_data();
    void rampArrives();
    void badUsbRepliesAreRefused_data();
    void badUsbRepliesAreRefused();
    void fiveFailedTicksStopSampling();
    void lateDriveLeavesTheTickFree();
};

void TestScopeSampling::decodesChannelValues_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("value");
    // Each value is two words, low word first, with the high byte first inside a word. 0001 0000
    // is therefore 1, and 0000 0001 is 1 x 65536.
    QTest::newRow("00 01 00 00") << 1 << QByteArray::fromHex("00010000") << 1;
    QTest::newRow("00 00 00 01") << 1 << QByteArray::fromHex("00000001") << 65536;
    QTest::newRow("FF FF FF FF") << 1 << QByteArray::fromHex("FFFFFFFF") << -1;
    QTest::newRow("low word first") << 2 << QByteArray::fromHex("56781234") << 0x12345678;
    // The words 0000 8000 make 0x80000000, so the sign sits in the top bit of the second word.
    QTest::newRow("most negative") << 3 << QByteArray::fromHex("00008000") << int(0x80000000);
    QTest::newRow("channel 4") << 4 << QByteArray::fromHex("FFFEFFFF") << -2;
}

void TestScopeSampling::decodesChannelValues()
{
    QFETCH(int, channel);
    QFETCH(QByteArray, bytes);
    const ReadReply reply = replyWith(bytes, channel);
    QTEST(int(scopesampling::decodeChannel(reply, channel)), "value");
    // The other channels of the reply read 0.
    QCOMPARE(scopesampling::decodeChannel(reply, channel == 1 ? 2 : 1), 0);
}

void TestScopeSampling::scalesSpeedSignals_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("signal");
    QTest::addColumn<int>("rated");
    QTest::addColumn<int>("scaled");
    // Speed travels as a fraction of the rated speed, with 2^24 standing for the whole of it.
    // Signals 0 and 1 are scaled back to rpm; 2, 5 and 9 pass through as they came, whatever the
    // rated speed.
    QTest::newRow("+2^24 at 3000") << (1 << 24) << 0 << 3000 << 3000;
    // The expected results are not always the plain quotient value x rated / 2^24, which would be
    // -3000 here and close to 768000 in the large-value row. Replacing scaleSample's arithmetic
    // with that single division would fail these rows.
    QTest::newRow("-2^24 at 3000") << -(1 << 24) << 0 << 3000 << -2999;
    QTest::newRow("0") << 0 << 1 << 3000 << 0;
    QTest::newRow("half, speed set") << (1 << 23) << 1 << 3000 << 1500;
    // The product of value and rated is about 1.3 x 10^13 here, far beyond 32 bits.
    QTest::newRow("large value, no overflow") << 0x7FFFFFFF << 0 << 6000 << 768063;
    QTest::newRow("signal 2 unchanged") << 123456 << 2 << 3000 << 123456;
    QTest::newRow("signal 5 unchanged") << -7 << 5 << 3000 << -7;
    QTest::newRow("signal 9 unchanged") << (1 << 24) << 9 << 3000 << (1 << 24);
}

void TestScopeSampling::scalesSpeedSignals()
{
    QFETCH(int, value);
    QFETCH(int, signal);
    QFETCH(int, rated);
    QTEST(int(scopesampling::scaleSample(value, std::uint32_t(signal), std::uint32_t(rated))),
        "scaled");

    // The hub reads the rated speed from the table's row 117E.
    StartedShell s;
    // Stopped so that no tick of this timer can step in while the test drives the windows by hand.
    s->linkChoiceTimer->stop();
    MainWindow *hub = s->mainWindow1->paraTableWindow;
    setTableValue(hub, "117E", QString::number(rated));
    QTEST(hub->scaleScopeSample(value, signal), "scaled");
}

void TestScopeSampling::missingRatedSpeedLeavesSpeedUnscaled()
{
    HubFixture f;
    RecordingSeam seam;
    MainWindow *hub = f.hub();
    // A family's workbook without the rows.
    for (const char *address : { "117E", "1248", "124A", "124C", "124E" }) {
        // Both maps lose the address, so neither the model nor the row can be found for it.
        hub->addrToModel.remove(address);
        hub->addrToRow.remove(address);
    }
    QCOMPARE(hub->scaleScopeSample(1 << 24, 0), 1 << 24);
    QCOMPARE(hub->scaleScopeSample(-5, 1), -5);
    QCOMPARE(hub->scaleScopeSample(77, 4), 77);
    // One notice for all three calls: the missing row is reported once and not for every sample,
    // which would otherwise bring a notice on each tick of the sampling.
    QCOMPARE(seam.messageCount(), 1);
    QVERIFY(seam.last()->text.contains("117E"));

    // Rows 1248-124E missing read as signal 0: scaled (here unscaled) alike.
    ReadReply reply = replyWith(QByteArray::fromHex("00010000"), 1);
    // Runs the whole decoding of a reply with the signal rows gone too; the notice count must stay
    // at 1.
    hub->decodeScopeSamples(reply);
    QCOMPARE(seam.messageCount(), 1);
}

void TestScopeSampling::sweepIntake()
{
    StartedShell s;
    s->linkChoiceTimer->stop();
    MainWindow1 *monitor = s->mainWindow1;
    MainWindow *hub = monitor->paraTableWindow;
    OSC_MAIN *osc = s->oscWindow;
    chooseSignals(osc, { 2, 3, 7, 9 });
    // The sweep length is counted in samples of channel 1, which acts as the clock for all four
    // channels.
    hub->scopeSweepLength = 1000;
    hub->scopeGain[0] = 2;
    hub->clearScopeBuffers();
    auto drawn = [osc](int curve) { return int(osc->m_plot->curve(curve)->dataSize()); };

    // Each value names its tick and channel, so a mix-up shows at once: channel 2 at tick 998 gets
    // 9982. One sample short of the sweep length, nothing may be drawn yet.
    for (int tick = 0; tick < 999; ++tick)
        for (int channel = 1; channel <= 4; ++channel)
            hub->receive_to_read_return_data(channel, tick * 10 + channel);
    QCOMPARE(drawn(0), 0);
    QVERIFY(!osc->m_replotTimer->isActive());
    const ScopeChannel &one = *monitor->scopeSamples.channel(1);
    QCOMPARE(one.size(), 999);
    // x ascends from 0, y stands newest first (gain 2 on channel 1).
    QCOMPARE(one.x(0), 0.0);
    QCOMPARE(one.x(998), 998.0);
    QCOMPARE(one.yNewestFirst(0), 2.0 * (998 * 10 + 1));
    QCOMPARE(one.yNewestFirst(998), 2.0 * 1);
    // Channels 2-4 are stored after channel 1 advanced the count.
    const ScopeChannel &two = *monitor->scopeSamples.channel(2);
    QCOMPARE(two.x(0), 1.0);
    QCOMPARE(two.yNewestFirst(0), 998.0 * 10 + 2);

    // The 1000th channel-1 sample ends the sweep: channels 1-4 drawn,
    // replotted, buffers emptied.
    hub->receive_to_read_return_data(1, 1);
    QCOMPARE(drawn(0), 1000);
    // Channels 2-4 of this tick belong to the next sweep.
    QCOMPARE(drawn(1), 999);
    QCOMPARE(drawn(3), 999);
    // The curve pairs ascending x with the newest sample first, so the latest value is drawn at x
    // 0. The first and last samples are both 1 (2 after the gain), so only point 1, with 2 x 9981
    // = 19962 from tick 998, proves the direction.
    QCOMPARE(osc->m_plot->curve(0)->sample(0), QPointF(0, 2.0 * 1));
    QCOMPARE(osc->m_plot->curve(0)->sample(999), QPointF(999, 2.0 * 1));
    QCOMPARE(osc->m_plot->curve(0)->sample(1), QPointF(1, 2.0 * (998 * 10 + 1)));
    QVERIFY(osc->m_replotTimer->isActive());
    QCOMPARE(hub->scopeSampleCount, 0);
    for (int channel = 1; channel <= 4; ++channel)
        QVERIFY(monitor->scopeSamples.channel(channel)->isEmpty());
    // Channel 2 of the same tick opens the next sweep at x 0.
    hub->receive_to_read_return_data(2, 5);
    // The reference taken before the sweep ended still names the live buffer: emptying clears the
    // channels in place.
    QCOMPARE(two.size(), 1);
    QCOMPARE(two.x(0), 0.0);
    // Channels 5 and 6 and numbers outside 1-6 are left alone.
    hub->receive_to_read_return_data(7, 5);
    hub->receive_to_read_return_data(0, 5);
    QCOMPARE(hub->scopeSampleCount, 0);
}

void TestScopeSampling::pausedAndUnselectedChannels()
{
    StartedShell s;
    s->linkChoiceTimer->stop();
    MainWindow1 *monitor = s->mainWindow1;
    MainWindow *hub = monitor->paraTableWindow;
    OSC_MAIN *osc = s->oscWindow;
    // A sweep of three lets two ticks pass, then a paused one, before the third counted tick ends
    // it.
    hub->scopeSweepLength = 3;
    // Channel 1 unselected, channel 2 selected: channel 1 still clocks.
    chooseSignals(osc, { -1, 0 });
    for (int tick = 0; tick < 2; ++tick) {
        hub->receive_to_read_return_data(1, 100);
        hub->receive_to_read_return_data(2, 200 + tick);
    }
    QVERIFY(monitor->scopeSamples.channel(1)->isEmpty());
    QCOMPARE(newestFirst(*monitor->scopeSamples.channel(2)), (QVector<double> { 201, 200 }));
    // Channel 1 stores nothing but still advances the count, so the other channels keep their x
    // positions and the sweep can end.
    QCOMPARE(hub->scopeSampleCount, 2);

    // Paused: nothing stored, the count stands.
    monitor->scopePaused = true;
    hub->receive_to_read_return_data(1, 100);
    hub->receive_to_read_return_data(2, 999);
    // The paused tick neither stores nor counts, so the sweep goes on afterwards at the x where it
    // stood.
    QCOMPARE(hub->scopeSampleCount, 2);
    QCOMPARE(monitor->scopeSamples.channel(2)->size(), 2);
    monitor->scopePaused = false;

    hub->receive_to_read_return_data(1, 100);
    // Two points and not three: channel 1's third tick draws the sweep before channel 2 has
    // delivered its own third sample. Curve i belongs to channel i + 1.
    QCOMPARE(int(osc->m_plot->curve(1)->dataSize()), 2);
    QCOMPARE(int(osc->m_plot->curve(0)->dataSize()), 0);
    QCOMPARE(hub->scopeSampleCount, 0);
}

void TestScopeSampling::setupWritesReachTheDriveInOrder()
{
    ScopeRig rig(HubLink::Usb);
    QVERIFY2(rig.start(), qPrintable(rig.errorString()));
    MainWindow *hub = rig.hub();
    const int signalNumbers[4] = { 8, 2, 0, 9 };
    for (int i = 0; i < 4; ++i)
        hub->scopeChannelSelect[i] = signalNumbers[i];
    hub->scopeVoutAddress[0] = 0x1305;
    hub->scopeVoutAddress[1] = 0x1000;
    QSignalSpy finished(hub->scopeSampling, &ScopeSampling::setupFinished);
    QVERIFY(hub->scopeSampling->startSetup());
    // Queued at once: nothing waits for a timer to notice.
    QCOMPARE(hub->writeQueue->size(), 6);
    QVERIFY(finished.wait(5000));
    QCOMPARE(finished.first().first().toBool(), true);
    QCOMPARE(rig.writesSeen(),
        (QStringList {
            "1248=0008", "124A=0002", "124C=0000", "124E=0009", "1250=1305", "1251=1000" }));
    // Step, failure count and timer are all back at rest, so another set-up can start from the
    // beginning.
    QCOMPARE(hub->scopeSetupStep, 0);
    QCOMPARE(hub->scopeSetupFailCount, 0);
    QVERIFY(!hub->scopeSetupTimer->isActive());
    QCOMPARE(rig.seam().messageCount(), 0);
}

void TestScopeSampling::setupThatTheDriveDoesNotAnswer()
{
    ScopeRig rig(HubLink::Usb);
    QVERIFY2(rig.start(), qPrintable(rig.errorString()));
    MainWindow *hub = rig.hub();
    // Set by hand so that the check below shows the failed set-up clearing it.
    hub->readingScopeData = true;
    // The first two writes arrive, then the drive falls silent.
    rig.usb.nextFaults = { FakeUsbDevice::Fault::None, FakeUsbDevice::Fault::None };
    rig.usb.fault = FakeUsbDevice::Fault::Timeout;
    QSignalSpy finished(hub->scopeSampling, &ScopeSampling::setupFinished);
    QVERIFY(hub->scopeSampling->startSetup());
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.first().first().toBool(), false);
    QCOMPARE(rig.writesSeen().size(), 2);
    QVERIFY(!hub->readingScopeData);
    // The writes behind the failed one are dropped, so none of them can reach the drive later as
    // half a set-up.
    QVERIFY(hub->writeQueue->isEmpty());
    // One link error, from the write job.
    QCOMPARE(rig.seam().messageCount(), 1);
    QCOMPARE(rig.seam().last()->text, QStringLiteral("USB Communication error  "));
    QCOMPARE(finished.size(), 1);
}

void TestScopeSampling::serialSetupWritesNothing()
{
    ScopeRig rig(HubLink::Serial);
    QVERIFY2(rig.start(), qPrintable(rig.errorString()));
    MainWindow *hub = rig.hub();
    // Started by hand, so that finding it stopped below says something about startSetup.
    hub->scopeSetupTimer->start();
    QSignalSpy finished(hub->scopeSampling, &ScopeSampling::setupFinished);
    QVERIFY(!hub->scopeSampling->startSetup());
    // The refusal is also reported through setupFinished, and before startSetup returns, so a
    // listener gets its answer without a wait.
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().toBool(), false);
    QVERIFY(!hub->scopeSetupTimer->isActive());
    QCOMPARE(hub->scopeSetupStep, 0);
    // A tick of the set-up timer writes nothing either.
    hub->scopeSetupStep = 1;
    hub->set_time10();
    QTest::qWait(100);
    QVERIFY(hub->writeQueue->isEmpty());
    QCOMPARE(rig.sim.requestCount(), 0);
}

void TestScopeSampling::rampArrives_data()
{
    QTest::addColumn<int>("link");
    QTest::newRow("USB") << int(HubLink::Usb);
    QTest::newRow("serial") << int(HubLink::Serial);
}

void TestScopeSampling::rampArrives()
{
    QFETCH(int, link);
    ScopeRig rig { HubLink(link) };
    QVERIFY2(rig.start(), qPrintable(rig.errorString()));
    MainWindow *hub = rig.hub();
    MainWindow1 *monitor = rig.monitor();
    // Channel 1: position reference (the ramp), 2: Q axis current,
    // 3 and 4: position feedback and speed.
    chooseSignals(rig.osc(), { 8, 2, 9, 0 });
    for (const auto &[address, signal] :
        { std::pair { "1248", 8 }, { "124A", 2 }, { "124C", 9 }, { "124E", 0 } }) {
        // The table tells the hub how to read each channel, the drive's register decides what is
        // sent, and the combos decide which channels are stored. All three have to name the same
        // signal.
        setTableValue(hub, address, QString::number(signal));
        rig.sim.setReg(std::uint16_t(QString(address).toUInt(nullptr, 16)), std::uint16_t(signal));
    }
    setTableValue(hub, "117E", "3000");
    // Needed on both sides: the drive scales the speed down with its own register and the hub
    // scales it back with the table's row.
    rig.sim.setReg(0x117E, 3000);
    rig.sim.setReg(0x1305, std::uint16_t(-35));
    // Position feedback spans two registers, low word first: 0x5678 and 0x0001 read back as
    // 0x15678.
    rig.sim.setReg(0x1308, 0x5678);
    rig.sim.setReg(0x1309, 0x0001);
    rig.sim.setReg(0x1306, 1500); // rpm
    // Far longer than the 20 ticks below, so no sweep ends and the samples stay in the buffers to
    // be checked.
    hub->scopeSweepLength = 1000;
    hub->clearScopeBuffers();

    const int ticks = 20;
    for (int i = 0; i < ticks; ++i) {
        // A ramp of signed values through zero.
        const int ramp = 100 * i - 1000;
        rig.sim.setReg(0x1008, std::uint16_t(ramp));
        // The upper word carries the sign: -1000 is FC18 in the lower register and needs FFFF
        // here, while from tick 10 on, where the ramp reaches 0, it is 0.
        rig.sim.setReg(0x1009, ramp < 0 ? 0xFFFF : 0);
        QVERIFY(sampleOnce(hub));
        QCOMPARE(hub->scopeFailCount, 0);
    }
    const ScopeChannel &one = *monitor->scopeSamples.channel(1);
    QCOMPARE(one.size(), ticks);
    for (int i = 0; i < ticks; ++i) {
        QCOMPARE(one.x(i), double(i));
        QCOMPARE(one.yNewestFirst(ticks - 1 - i), double(100 * i - 1000));
    }
    QCOMPARE(monitor->scopeSamples.channel(2)->yNewestFirst(0), -35.0);
    // Over USB one sample read brings all four channels; the serial line brings the first two.
    if (HubLink(link) == HubLink::Usb) {
        QCOMPARE(monitor->scopeSamples.channel(3)->yNewestFirst(0), double(0x15678));
        // 1500 rpm travels as 2^24 x 1500 / 3000 and comes back in rpm.
        QCOMPARE(monitor->scopeSamples.channel(4)->yNewestFirst(0), 1500.0);
        QCOMPARE(monitor->scopeSamples.channel(4)->size(), ticks);
    } else {
        // Two channels on the serial line.
        QVERIFY(monitor->scopeSamples.channel(3)->isEmpty());
        QVERIFY(monitor->scopeSamples.channel(4)->isEmpty());
    }
    QCOMPARE(rig.seam().messageCount(), 0);
}

void TestScopeSampling::badUsbRepliesAreRefused_data()
{
    QTest::addColumn<int>("fault");
    QTest::newRow("short") << int(FakeUsbDevice::Fault::Short);
    QTest::newRow("long") << int(FakeUsbDevice::Fault::Long);
    QTest::newRow("wrong echo") << int(FakeUsbDevice::Fault::WrongEcho);
    QTest::newRow("no reply") << int(FakeUsbDevice::Fault::Timeout);
}

void TestScopeSampling::badUsbRepliesAreRefused()
{
    QFETCH(int, fault);
    ScopeRig rig(HubLink::Usb);
    QVERIFY2(rig.start(), qPrintable(rig.errorString()));
    MainWindow *hub = rig.hub();
    chooseSignals(rig.osc(), { 9 });
    setTableValue(hub, "1248", "9");
    rig.sim.setReg(0x1248, 9);
    rig.sim.setReg(0x1308, 42);
    hub->scopeSweepLength = 1000;
    hub->clearScopeBuffers();
    // The fault holds for one exchange only, so the next tick gets a good reply.
    rig.usb.nextFaults = { FakeUsbDevice::Fault(fault) };
    QVERIFY(sampleOnce(hub));
    QCOMPARE(hub->scopeFailCount, 1);
    QVERIFY(rig.monitor()->scopeSamples.channel(1)->isEmpty());
    // The count stands still along with the buffer, so a refused reply leaves no gap in the
    // sweep's x values.
    QCOMPARE(hub->scopeSampleCount, 0);
    // The next good reply counts again and zeroes the failures.
    QVERIFY(sampleOnce(hub));
    QCOMPARE(hub->scopeFailCount, 0);
    QCOMPARE(newestFirst(*rig.monitor()->scopeSamples.channel(1)), (QVector<double> { 42 }));
}

void TestScopeSampling::fiveFailedTicksStopSampling()
{
    ScopeRig rig(HubLink::Usb);
    QVERIFY2(rig.start(), qPrintable(rig.errorString()));
    MainWindow *hub = rig.hub();
    rig.usb.fault = FakeUsbDevice::Fault::Timeout;
    hub->readingScopeData = true;
    hub->scopeFailCount = 0;
    // A long interval, as the ticks under test are the ones made by hand.
    hub->scopeTimer->setInterval(1000);
    hub->scopeTimer->start();
    for (int tick = 0; tick < 5; ++tick)
        QVERIFY(sampleOnce(hub));
    QCOMPARE(hub->scopeFailCount, 5);
    // Five failures are counted without a notice and leave the timer running. It is the next tick
    // that finds the count at 5, stops the sampling and reports it once.
    QVERIFY(hub->scopeTimer->isActive());
    QCOMPARE(rig.seam().messageCount(), 0);
    hub->set_time12();
    QVERIFY(!hub->scopeTimer->isActive());
    QVERIFY(!hub->readingScopeData);
    QCOMPARE(rig.osc()->m_readCureDataPushButton->text(), QStringLiteral("Read"));
    QCOMPARE(rig.seam().messageCount(), 1);
    QCOMPARE(rig.seam().last()->title, QStringLiteral("error"));
    QCOMPARE(rig.seam().last()->text,
        QStringLiteral(
            "Communication exception, endpoint 2 exception! Real time oscilloscope is abnormal"));
}

void TestScopeSampling::lateDriveLeavesTheTickFree()
{
    ScopeRig rig(HubLink::Serial);
    QVERIFY2(rig.start(), qPrintable(rig.errorString()));
    MainWindow *hub = rig.hub();
    chooseSignals(rig.osc(), { 8, 2 });
    hub->scopeSweepLength = 1000;
    hub->clearScopeBuffers();
    const ScopeChannel &one = *rig.monitor()->scopeSamples.channel(1);
    // Late, but within the first attempt's time-out.
    drivesim::DriveFaults faults;
    // Half of the first time-out is long enough to catch the read in flight, and short enough that
    // no second attempt is sent.
    faults.delayMs = hub->serialTimeouts[1] / 2;
    faults.delayRegister = 0x3078;
    rig.sim.setFaults(faults);
    // Channel 1 shows the position reference (signal 8).
    rig.sim.setReg(0x1248, 8);
    rig.sim.setReg(0x1008, std::uint16_t(-7));
    rig.sim.setReg(0x1009, 0xFFFF);
    rig.sim.clearRequests();

    QSignalSpy ended(hub->scopeSampling, &ScopeSampling::sampleReadEnded);
    hub->set_time12();
    // The tick returned with the read on the line: nothing stored yet.
    QVERIFY(one.isEmpty());
    // The failure is counted when the read goes out and taken back when a good answer arrives, so
    // 1 here means "not answered yet". A read that never ends well thus needs no counting of its
    // own.
    QCOMPARE(hub->scopeFailCount, 1);
    // A tick while it is in flight sends nothing and counts nothing.
    hub->set_time12();
    QCOMPARE(hub->scopeFailCount, 1);
    QVERIFY(ended.wait(5000));
    QCOMPARE(ended.first().first().toBool(), true);
    QCOMPARE(newestFirst(one), (QVector<double> { -7 }));
    QCOMPARE(hub->scopeFailCount, 0);
    // One request serves both channels, and the tick made while it was in flight added none.
    QCOMPARE(rig.sim.requestCount(), 1);

    // Emptied while the read is on the line (Stop, "Empty screen"): the
    // answer is no failure, but its samples belong to a sweep that is gone.
    ended.clear();
    hub->set_time12();
    hub->clearScopeBuffers();
    QVERIFY(ended.wait(5000));
    // false says that no samples were stored, not that the link failed: the failure count still
    // returns to 0, so emptying the screen cannot bring the sampling closer to its stop.
    QCOMPARE(ended.first().first().toBool(), false);
    QVERIFY(one.isEmpty());
    QCOMPARE(hub->scopeSampleCount, 0);
    QCOMPARE(hub->scopeFailCount, 0);
    QCOMPARE(rig.seam().messageCount(), 0);
}

QTEST_MAIN(TestScopeSampling)
#include "tst_scopesampling.moc"

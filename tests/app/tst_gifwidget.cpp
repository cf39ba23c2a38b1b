// The busy animation: kinds with their sizes and strips, the frame sequence
// through the end of a strip, looping off, stop and resume.

#include "app/appresources.h"
#include "app/ttkgiflabelwidget.h"

#include <QPixmap>
#include <QTimer>
#include <QtTest>

// Nearly every case calls timeout() itself instead of waiting for the timer, so the frame order
// does not depend on the clock; only the first-frame case lets the event loop deliver a tick.
// Expected pictures are cut from the strip here in the test, independently of the widget's own
// cutting.
class tst_GifWidget : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the first case, because every strip is loaded by its resource path.
    void initTestCase() { registerResources(); }
    void kinds_data();
    void kinds();
    void plainConstructorAndTimer();
    void firstFrameAfterFirstTick();
    void kind8RunsThroughTheStripWithoutBlank();
    void stopAndStartResumes();
    void loopingOffStopsOnTheLastFrame();
    void unknownKindKeepsSizeAndDrawsNothing();
    void shorterStripNeverCutsOutside();

private:
    // Cuts the expected frame straight from the strip. Frames lie side by side, so with a 30-pixel
    // step frame 3 starts at x = 90. The kind must be a known one, as the info pointer is used
    // unchecked.
    static QImage stripFrame(int kind, int index)
    {
        const GifKindInfo *info = gifKindInfo(kind);
        return QPixmap(QString::fromLatin1(info->stripPath))
            .copy(index * info->frameStep, 0, info->width, info->height)
            .toImage();
    }
    // Which frame of the strip the widget cut last; -1 when none matches.
    static int shownFrame(const TTKGifLabelWidget &widget)
    {
        // The widget must hold a known kind here. Comparing pictures instead of reading
        // frameIndex() matters because the two can differ: after a run without looping the index
        // is 0 while frame 4 is still shown.
        const GifKindInfo *info = gifKindInfo(widget.gifKind());
        const QImage shown = widget.currentFrame().toImage();
        // The first match wins, so two equal frames in a strip would both report the lower index.
        for (int i = 0; i < info->frameCount; ++i)
            if (shown == stripFrame(widget.gifKind(), i))
                return i;
        return -1;
    }
};

// Each strip is a single row, so its width is frame count times frame width: 40 x 35 = 1400 for
// kind 0 and 12 x 350 = 4200 for kind 9. A changed picture needs all three values changed
// together.
void tst_GifWidget::kinds_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("frames");
    QTest::addColumn<QSize>("strip");
    QTest::newRow("0 ballon_white") << 0 << QSize(35, 35) << 40 << QSize(1400, 35);
    QTest::newRow("1 cicle_blue") << 1 << QSize(58, 58) << 12 << QSize(696, 58);
    QTest::newRow("2 rice_font_white") << 2 << QSize(26, 26) << 8 << QSize(208, 26);
    QTest::newRow("3 rice_font_black") << 3 << QSize(16, 16) << 8 << QSize(128, 16);
    QTest::newRow("4 rice_font_black_big") << 4 << QSize(42, 42) << 12 << QSize(504, 42);
    QTest::newRow("5 hourglass_white") << 5 << QSize(38, 38) << 16 << QSize(608, 38);
    QTest::newRow("6 radio_blue") << 6 << QSize(14, 14) << 10 << QSize(140, 14);
    QTest::newRow("7 check_blue") << 7 << QSize(93, 93) << 22 << QSize(2046, 93);
    QTest::newRow("8 record_red") << 8 << QSize(30, 30) << 5 << QSize(150, 30);
    QTest::newRow("9 close_white") << 9 << QSize(350, 50) << 12 << QSize(4200, 50);
}

void tst_GifWidget::kinds()
{
    QFETCH(int, kind);
    QFETCH(QSize, size);
    QFETCH(int, frames);
    QFETCH(QSize, strip);

    const GifKindInfo *info = gifKindInfo(kind);
    // A failed QVERIFY leaves the test function, so the lines below may use the pointer.
    QVERIFY(info);
    QCOMPARE(info->frameCount, frames);
    // The strip is found without its extension and holds exactly the frames.
    QCOMPARE(QPixmap(QString::fromLatin1(info->stripPath)).size(), strip);

    TTKGifLabelWidget widget(kind, nullptr);
    QCOMPARE(widget.gifKind(), kind);
    QCOMPARE(widget.size(), size);
    // Minimum and maximum equal to the size mean that a layout can neither stretch nor shrink the
    // widget.
    QCOMPARE(widget.minimumSize(), size);
    QCOMPARE(widget.maximumSize(), size);

    // Every tick of a whole cycle cuts one full frame of the strip, each
    // different from the one before (kind 9 cuts 350-pixel-wide frames).
    QImage previous;
    for (int i = 0; i < frames; ++i) {
        // The index starts at -1, so tick i, counted from 0, lands on frame i.
        widget.timeout();
        QCOMPARE(widget.frameIndex(), i);
        QCOMPARE(widget.currentFrame().size(), size);
        const QImage frame = widget.currentFrame().toImage();
        QCOMPARE(frame, stripFrame(kind, i));
        // On the first pass previous is still a null image, which differs from any cut frame.
        QVERIFY(frame != previous);
        previous = frame;
    }
}

void tst_GifWidget::plainConstructorAndTimer()
{
    TTKGifLabelWidget widget;
    QCOMPARE(widget.size(), QSize(58, 58));
    // -1 stands for "no tick yet"; it lets the first tick show frame 0 instead of skipping to
    // frame 1.
    QCOMPARE(widget.frameIndex(), -1);
    QVERIFY(!widget.isRunning());
    QVERIFY(widget.gifLooping());
    QCOMPARE(widget.gifInterval(), 50);
    // The timer is reached as a child object, so it has to stay parented to the widget.
    auto *timer = widget.findChild<QTimer *>();
    QVERIFY(timer);
    QVERIFY(!timer->isActive());

    widget.setGifInterval(120);
    QCOMPARE(timer->interval(), 120);

    // showGif ties visibility and animation together: both go on with true and both go off with
    // false.
    widget.showGif(true);
    QVERIFY(widget.isVisible() && widget.isRunning() && timer->isActive());
    widget.showGif(false);
    QVERIFY(!widget.isVisible() && !widget.isRunning() && !timer->isActive());
}

void tst_GifWidget::firstFrameAfterFirstTick()
{
    TTKGifLabelWidget widget(record_red, nullptr);
    widget.show();
    QVERIFY(widget.currentFrame().isNull());
    // The reference picture has to be taken before the animation starts, while nothing has been
    // cut.
    const QImage blank = widget.grab().toImage();

    // The running timer's first tick cuts frame 0 and paints it.
    widget.startGif();
    // QTRY_VERIFY runs the event loop while it waits, which is what lets the timer fire. Stopping
    // right afterwards keeps the frame from changing between the checks.
    QTRY_VERIFY(widget.frameIndex() >= 0);
    widget.stopGif();
    QVERIFY(!widget.currentFrame().isNull());
    QVERIFY(widget.grab().toImage() != blank);
}

void tst_GifWidget::kind8RunsThroughTheStripWithoutBlank()
{
    TTKGifLabelWidget widget(record_red, nullptr);
    QList<int> shown;
    for (int i = 0; i < 12; ++i) {
        widget.timeout();
        QVERIFY(widget.frameIndex() < 5);
        shown << shownFrame(widget);
    }
    // Tick i shows frame i % 5: twelve ticks make two full cycles and two frames of a third, with
    // no -1 for a blank between 4 and 0.
    QCOMPARE(shown, (QList<int> { 0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1 }));
}

void tst_GifWidget::stopAndStartResumes()
{
    TTKGifLabelWidget widget(cicle_blue, nullptr);
    // The event loop does not run between these calls, so the started timer adds no ticks of its
    // own: three calls show frames 0, 1 and 2.
    widget.startGif();
    widget.timeout();
    widget.timeout();
    widget.timeout();
    widget.stopGif();
    QCOMPARE(shownFrame(widget), 2);
    widget.startGif();
    widget.timeout();
    widget.stopGif();
    // The tick after the restart goes on with frame 3; a start that reset the index would show 0.
    QCOMPARE(shownFrame(widget), 3);
}

void tst_GifWidget::loopingOffStopsOnTheLastFrame()
{
    TTKGifLabelWidget widget(record_red, nullptr);
    widget.setGifLooping(false);
    widget.startGif();
    for (int i = 0; i < 5; ++i)
        widget.timeout();
    QCOMPARE(shownFrame(widget), 4);
    // Reaching the last frame does not stop the animation yet; the end is noticed only by the next
    // tick.
    QVERIFY(widget.isRunning());

    // The tick past the end stops without cutting: the last frame stays.
    widget.timeout();
    QVERIFY(!widget.isRunning());
    QVERIFY(!widget.findChild<QTimer *>()->isActive());
    // The index has already wrapped to 0 although the picture is still frame 4.
    QCOMPARE(widget.frameIndex(), 0);
    QCOMPARE(shownFrame(widget), 4);

    QVERIFY(widget.endGifLoop());
    widget.setGifLooping(true);
    // Turning looping back on clears the end state but leaves the index where it was.
    QVERIFY(!widget.endGifLoop());
    QCOMPARE(widget.frameIndex(), 0);
}

void tst_GifWidget::unknownKindKeepsSizeAndDrawsNothing()
{
    TTKGifLabelWidget widget(check_blue, nullptr);
    // The number is stored although no kind has it, and the widget keeps the 93 x 93 size of
    // check_blue.
    widget.setGifKind(10);
    QCOMPARE(widget.gifKind(), 10);
    QCOMPARE(widget.size(), QSize(93, 93));
    QVERIFY(!gifKindInfo(10) && !gifKindInfo(-1));
    widget.timeout();
    widget.timeout();
    QVERIFY(widget.currentFrame().isNull());
}

void tst_GifWidget::shorterStripNeverCutsOutside()
{
    // Ten frames into kind 0, then kind 8 (five frames): the next tick
    // starts the shorter strip again instead of cutting beyond it.
    TTKGifLabelWidget widget(ballon_white, nullptr);
    // Ten ticks leave the index at 9. Simply counting on would cut at x = 10 x 30 = 300 from a
    // strip only 150 pixels wide.
    for (int i = 0; i < 10; ++i)
        widget.timeout();
    widget.setGifKind(record_red);
    widget.timeout();
    QCOMPARE(widget.frameIndex(), 0);
    QCOMPARE(shownFrame(widget), 0);
}

// Supplies the application object that QPixmap and the widgets need. The moc file is included
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_GifWidget)
#include "tst_gifwidget.moc"

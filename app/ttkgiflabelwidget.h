#pragma once

#include <QLabel>
#include <QPixmap>

class QTimer;

// The kinds of busy animation, each one strip image of equal frames.
enum GifKind {
    ballon_white = 0,
    cicle_blue = 1,
    rice_font_white = 2,
    rice_font_black = 3,
    rice_font_black_big = 4,
    hourglass_white = 5,
    radio_blue = 6,
    check_blue = 7,
    record_red = 8,
    close_white = 9,
};

// Size, frame step and frame count of one kind, with the resource path of its
// strip (no extension: the image reader finds the ".png").
struct GifKindInfo {
    int width;
    int height;
    int frameStep;
    int frameCount;
    const char *stripPath;
};

// The kind's row; nullptr for a kind outside 0-9.
const GifKindInfo *gifKindInfo(int kind);

// A small label playing a looping busy animation: a 50 ms timer steps through
// the frames of the kind's strip and paints the current one. The label's own
// text or pixmap is never drawn.
class TTKGifLabelWidget : public QLabel
{
    Q_OBJECT
public:
    explicit TTKGifLabelWidget(QWidget *parent = nullptr);
    TTKGifLabelWidget(int kind, QWidget *parent);
    ~TTKGifLabelWidget() override;

    // Stores the kind and takes its fixed size; a kind outside 0-9 is stored
    // and leaves the size alone. The frame index stays where it is.
    void setGifKind(int kind);
    int gifKind() const { return m_kind; }

    // Start and stop keep the frame index, so a stopped animation resumes
    // with the next frame.
    void startGif();
    void stopGif();
    void showGif(bool on);

    void setGifInterval(int ms);
    int gifInterval() const;
    void setGifLooping(bool looping) { m_looping = looping; }
    bool gifLooping() const { return m_looping; }
    bool isRunning() const { return m_running; }

    // The end-of-strip step: back to frame 0; without looping the timer
    // stops as well. True when the animation stopped.
    bool endGifLoop();

    // Frame shown last (-1 before the first tick) and its picture.
    int frameIndex() const { return m_frameIndex; }
    QPixmap currentFrame() const { return m_frame; }

public slots:
    void timeout();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_frameIndex = -1;
    int m_kind = cicle_blue;
    QTimer *m_timer = nullptr;
    QPixmap m_frame;
    bool m_running = false;
    bool m_looping = true;
};

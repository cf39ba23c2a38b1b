/*
 * Cuts frames out of a horizontal strip image and paints them on the label. The timer drives it: a
 * tick advances the index, looks up the kind's row, copies that frame into m_frame and asks for a
 * repaint, which draws only the stored picture. The label's size is also the size of the cut, so
 * it has to match the kind.
 */
#include "app/ttkgiflabelwidget.h"

#include <QPainter>
#include <QTimer>

#include <iterator>

namespace
{

const GifKindInfo gifKinds[] = {
    { 35, 35, 35, 40, ":/images1/lb_ballon_white" },
    { 58, 58, 58, 12, ":/images1/lb_cicle_blue" },
    { 26, 26, 26, 8, ":/images1/lb_rice_font_white" },
    { 16, 16, 16, 8, "://images1/lb_rice_font_black" },
    { 42, 42, 42, 12, "://images1/lb_rice_font_black_big" },
    { 38, 38, 38, 16, "://images1/lb_hourglass_white" },
    { 14, 14, 14, 10, ":/images1/lb_radio_blue" },
    { 93, 93, 93, 22, ":/images1/lb_check_blue" },
    { 30, 30, 30, 5, ":/images1/lb_record_red" },
    { 350, 50, 350, 12, ":/images1/lb_close_white" },
};

} // namespace

const GifKindInfo *gifKindInfo(int kind)
{
    if (kind < 0 || kind >= int(std::size(gifKinds)))
        return nullptr;
    return &gifKinds[kind];
}

TTKGifLabelWidget::TTKGifLabelWidget(QWidget *parent) : QLabel(parent)
{
    // Matches the row of the default kind, cicle_blue, so the label works without a call of
    // setGifKind().
    setFixedSize(58, 58);
    m_timer = new QTimer(this);
    m_timer->setInterval(50);
    connect(m_timer, &QTimer::timeout, this, &TTKGifLabelWidget::timeout);
}

TTKGifLabelWidget::TTKGifLabelWidget(int kind, QWidget *parent) : TTKGifLabelWidget(parent)
{
    setGifKind(kind);
}

TTKGifLabelWidget::~TTKGifLabelWidget()
{
    // The timer is also a child of the label; deleting it here takes it off the child list, so it
    // is not deleted twice.
    delete m_timer;
}

void TTKGifLabelWidget::setGifKind(int kind)
{
    m_kind = kind;
    if (const GifKindInfo *info = gifKindInfo(kind))
        setFixedSize(info->width, info->height);
}

void TTKGifLabelWidget::startGif()
{
    m_timer->start();
    m_running = true;
}

void TTKGifLabelWidget::stopGif()
{
    m_timer->stop();
    m_running = false;
}

void TTKGifLabelWidget::showGif(bool on)
{
    setVisible(on);
    if (on)
        startGif();
    else
        stopGif();
}

void TTKGifLabelWidget::setGifInterval(int ms)
{
    m_timer->setInterval(ms);
}

int TTKGifLabelWidget::gifInterval() const
{
    return m_timer->interval();
}

bool TTKGifLabelWidget::endGifLoop()
{
    m_frameIndex = 0;
    if (m_looping)
        return false;
    stopGif();
    return true;
}

void TTKGifLabelWidget::timeout()
{
    ++m_frameIndex;
    const GifKindInfo *info = gifKindInfo(m_kind);
    if (!info)
        return;
    // At or past the end of the strip (a kind changed to a shorter strip
    // leaves the index beyond it): never cut outside the strip.
    if (m_frameIndex >= info->frameCount && endGifLoop())
        return;
    const QPixmap strip(QString::fromLatin1(info->stripPath));
    // With record_red, frame 4 is cut at x = 4 * 30 = 120; when looping, the next tick turns index
    // 5 into 0 and cuts at x = 0.
    m_frame = strip.copy(QRect(m_frameIndex * info->frameStep, 0, width(), height()));
    update();
}

void TTKGifLabelWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_frame);
}

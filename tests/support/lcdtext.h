#pragma once

#include <QImage>
#include <QLCDNumber>

// Whether an LCD shows exactly `text`: QLCDNumber keeps no readable copy of
// its digits (intValue() is the number, not the "0042" on the face), so its
// face is painted, `text` displayed on it and the face painted again. When
// they differ the LCD showed something else (and now shows `text`).
inline bool lcdShows(QLCDNumber *lcd, const QString &text)
{
    // (The first paint of a never-shown window may still lay it out.)
    lcd->grab();
    const QImage before = lcd->grab().toImage();
    lcd->display(text);
    return lcd->grab().toImage() == before;
}

// A picture of the application's active window, saved as PNG.
#include "app/mainmainwindow.h"

#include "app/dialogseam.h"

#include <QApplication>
#include <QPixmap>

void MainMainWindow::saveScreenshot()
{
    // Grabbed before the file question so that its dialog is not in the
    // picture. Without an active window of the program the shell stands in.
    QWidget *window = QApplication::activeWindow();
    if (!window)
        window = this;
    const QPixmap picture = window->grab();

    const QString format = QStringLiteral("png");
    const QString filter = tr("%1 Files (*.%2);;All Files (*)").arg(format.toUpper(), format);
    const QString fileName
        = dialogs::saveFileName(this, QStringLiteral("Save as local picture"), QString(), filter);
    if (fileName.isEmpty())
        return;
    if (!picture.save(fileName, "PNG"))
        dialogs::warning(this, QStringLiteral("error"),
            QStringLiteral("The picture could not be saved as\n%1").arg(fileName));
}

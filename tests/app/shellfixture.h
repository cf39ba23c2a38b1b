#pragma once

#include "app/initloadparadialog.h"
#include "app/mainmainwindow.h"
#include "app/windowfit.h"
#include "support/recordingseam.h"

#include <QComboBox>
#include <QPushButton>
#include <QTimer>

#include <memory>

// A shell started the way the program starts it: the start-up tick asks for
// the drive family through the dialog seam, which answers with the given
// combo index (or closes the dialog when the index is -1). The link-choice
// tick is stopped unless the test asks for it: an unscripted answer closes
// the link-choice box, and closing it ends the program.
struct StartedShell {
    std::unique_ptr<RecordingSeam> seam = std::make_unique<RecordingSeam>();
    std::unique_ptr<MainMainWindow> shell;

    // The offscreen screen is 800 x 600; unless a test stands for another
    // screen, the shell is started on a desktop screen where the sizes and
    // places it asks for fit.
    explicit StartedShell(int familyIndex = 0, bool linkChoiceRuns = false,
                          QRect screenArea = QRect(0, 0, 1920, 1080))
    {
        windowfit::setAvailableArea(screenArea);
        if (familyIndex >= 0)
            seam->dialogAnswers.enqueue([familyIndex](QDialog *dialog) {
                dialog->findChild<QComboBox *>(QStringLiteral("comboBox"))
                    ->setCurrentIndex(familyIndex);
                dialog->findChild<QPushButton *>(QStringLiteral("pushButton"))->click();
                return int(QDialog::Accepted);
            });
        shell = std::make_unique<MainMainWindow>(
            nullptr, QStringLiteral("GeneralServoParameter-KTR20E81-1_7.xls"));
        shell->set_timer2();
        if (!linkChoiceRuns)
            shell->linkChoiceTimer->stop();
    }
    ~StartedShell() { shell.reset(); }

    MainMainWindow *operator->() const { return shell.get(); }
};


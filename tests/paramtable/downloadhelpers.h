#pragma once

// Shared steps of the table download tests: the download started as the user
// starts it (download command, options dialog, file dialog) and finished
// with the drive's calibration value, as the command job would deliver it.

#include "app/downloadtipsdialog.h"
#include "jobs/downloadjob.h"
#include "table/jobqueue.h"
#include "hub/mainwindow.h"
#include "table/valueconversions.h"
#include "support/hubfixture.h"
#include "support/recordingseam.h"
#include "support/tablefixtures.h"

// The including test includes ui_downloadtipsdialog.h (AUTOUIC only sees
// the test source).

#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

namespace downloadtest
{

inline QString shippedRegisters()
{
    return QDir::currentPath() + "/file/QM37H25_English.registers";
}

inline QStringList row(const QString &address, const QString &value, const QString &type = "Uint16",
    const QString &radix = "D")
{
    return tablefixtures::parameterRow(
        address, "p" + address, value, type, "读写", "1", "1", {}, radix);
}

inline QString hex4(quint16 value)
{
    return valueconv::formatHexPadded(QString::number(value, 16), 4);
}

// Download command, the options dialog's choice and "Ok", and the file
// dialog's answer. True when the download reached the calibration read.
inline bool startDownload(MainWindow *hub, RecordingSeam &seam, const QString &path, int mode)
{
    seam.fileAnswers.enqueue(path);
    hub->monitorCalls.clear();
    hub->transferActionClick();
    DownloadTipsDialog *dialog = hub->downloadTipsDialog;
    if (!dialog->isVisible())
        return false;
    (mode == 0 ? dialog->ui->radioButton : dialog->ui->radioButton_2)->setChecked(true);
    QTest::mouseClick(dialog->ui->pushButton, Qt::LeftButton);
    if (!hub->downloadingTable)
        return false;
    // The download's command tick.
    if (hub->commandTimer->interval() != 20)
        return false;
    for (const JobQueue::Entry &e : hub->commandQueue->entries())
        if (e.code == 5)
            return true;
    return false;
}

// Lets command step 5 read the drive's 1296 and hand it to the download's
// calibration check (the queue is empty once it has).
inline void deliverCalibration(HubFixture &f)
{
    QTRY_VERIFY_WITH_TIMEOUT(f.hub()->commandQueue->isEmpty(), 10000);
}

// The EEPROM question the table asks after a download that succeeded.
inline int eepromQuestions(const RecordingSeam &seam)
{
    int n = 0;
    for (const RecordingSeam::Entry &e : seam.ofKind(RecordingSeam::Kind::Choice))
        n += e.text == QStringLiteral("Save EEPROM data?");
    return n;
}

inline bool waitForDownloadEnd(MainWindow *hub, int timeoutMs = 60000)
{
    QElapsedTimer t;
    t.start();
    while (hub->downloadingTable || hub->transferTimer->isActive()
           || hub->downloadJob->writeInFlight()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QTest::qWait(10);
    }
    return true;
}

inline bool startHub(HubFixture &f)
{
    std::string error;
    if (!f.start() || !f.sim.drive().loadRegisters(shippedRegisters().toStdString(), &error)) {
        qWarning() << f.errorString() << QString::fromStdString(error);
        return false;
    }
    f.hub()->linkFailureCount = 0;
    return true;
}

inline const QString SuccessText
    = QStringLiteral("Successfully transferred parameter table data to the inside of the drive!");

inline int successBoxes(const RecordingSeam &seam)
{
    int n = 0;
    for (const RecordingSeam::Entry &e : seam.ofKind(RecordingSeam::Kind::Information))
        n += e.text == SuccessText && e.title == QStringLiteral("Parameter table information");
    return n;
}

} // namespace downloadtest

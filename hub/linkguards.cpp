/*
 * Turns the hub's link and busy state into a go-ahead or a refusal code. Each check returns at its
 * first hit through refuse(), so the user gets one notice even when several reasons hold.
 */
#include "hub/linkguards.h"

#include "seam/dialogseam.h"
#include "hub/mainwindow.h"

namespace linkguards {

namespace {

int refuse(int code, NoticeKind kind, const char *title, const char *text)
{
    dialogs::notice(kind, QString::fromUtf8(title), QString::fromUtf8(text));
    return code;
}

} // namespace

int checkLink(const MainWindow &hub)
{
    // The same state the status label shows: refused exactly while it is red.
    if (hub.linkFailureCount.down())
        return refuse(-1, NoticeKind::Error, "error", "The current communication is abnormal!");
    return 0;
}

// The order decides the answer: with readingTable and downloadingTable both set, the result is -2
// and only the reading notice shows.
int checkTableBusy(const MainWindow &hub)
{
    if (hub.readingTable)
        return refuse(-2, NoticeKind::Warning, "warning",
                      "Currently reading parameter table, \nplease try again later!");
    if (hub.downloadingTable)
        return refuse(-3, NoticeKind::Warning, "WARNING_STATS",
                      "Currently downloading parameter table, \nplease try again later!");
    if (hub.readingScopeData)
        return refuse(-4, NoticeKind::Warning, "warning",
                      "Currently reading oscilloscope test data, \nplease try again after the test!");
    return 0;
}

bool tableBusy(const MainWindow &hub)
{
    // Keep these flags the same as in checkTableBusy, or waiting jobs and refusing windows
    // disagree.
    return hub.readingTable || hub.downloadingTable || hub.readingScopeData;
}

int checkLinkAndTableBusy(const MainWindow &hub)
{
    // Any non-zero code counts as true here, so -1 skips the table check.
    if (const int link = checkLink(hub))
        return link;
    return checkTableBusy(hub);
}

int checkWizardBusy(const MainWindow &hub)
{
    // Shares -4 with the oscilloscope refusal, so the code alone does not tell the two apart.
    if (hub.wizardBusy)
        return refuse(-4, NoticeKind::Warning, "warning",
                      "The wizard is currently being configured. \nPlease try again later!");
    return 0;
}

} // namespace linkguards

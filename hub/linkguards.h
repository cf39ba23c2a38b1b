#pragma once

class MainWindow;

// The checks every window runs before it acts on the drive. They only read
// the hub's failure count and busy flags; a refusal shows its notice once per
// call and returns a non-zero code:
//   0 free, -1 link abnormal, -2 reading the table, -3 downloading the table,
//   -4 reading oscilloscope test data (or, for the wizard check, the wizard
//   configuring).
namespace linkguards {

int checkLink(const MainWindow &hub);
int checkTableBusy(const MainWindow &hub);
// The same busy flags, without a notice: for jobs that wait rather than refuse.
bool tableBusy(const MainWindow &hub);
int checkLinkAndTableBusy(const MainWindow &hub);
int checkWizardBusy(const MainWindow &hub);

} // namespace linkguards

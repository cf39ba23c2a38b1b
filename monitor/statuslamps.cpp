#include "monitor/statuslamps.h"

namespace statuslamps
{

const char *const statusWordNames[16] = { "SRDY", "SON", "ZSPD", "TSPD", "TPOS", "TQL", "ALRM",
    "BRKR", "HOME", "OLW", "WARN", "CMDOK", "CWLOCK", "CCWLOCK", "NP", "Zpulse" };
const char *const realFault1Names[16]
    = { "PwrLow", "PosErr", "FdbErr", "CurOvr", "DrvOvr", "EromErr", "IGBTErr", "DrvHot", "MotErr",
          "CurErr", "SpdErr", "MotHot", "PwrHig", "RunErr", "nFTSi", "Lacth" };
const char *const realFault2Names[16] = { "ComErr", "VersionErr", "EncErr", "MultiturnEncErr" };
const char *const realState2Names[16] = { "Discharge", "MultiturnEncAlarm" };

void setLamp(QPushButton *lamp, bool lit)
{
    if (lamp)
        lamp->setEnabled(lit);
}

void setLabelStyle(QLabel *label, const char *style)
{
    if (label)
        label->setStyleSheet(QString::fromLatin1(style));
}

} // namespace statuslamps

/*
 * Defines the single mutable string that all users of the header share.
 */
#include "link/stationaddress.h"

QString stationAddressText = QStringLiteral("01");

#include "app/appresources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be expanded outside any namespace.
static bool initBundles()
{
    Q_INIT_RESOURCE(images1);
    Q_INIT_RESOURCE(images2);
    return true;
}

void registerResources()
{
    static const bool registered = initBundles();
    Q_UNUSED(registered);
}

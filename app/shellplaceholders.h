#pragma once

#include "app/informationdialog.h"
#include "app/placeholder.h"
#include "app/versioninfordialog.h"

#include <QDialog>
#include <QMap>
#include <QLabel>

// Small dialogs of the application shell (not built yet).

class DownloadTipsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit DownloadTipsDialog(QWidget *parent = nullptr) : QDialog(parent)
    {
        setWindowTitle(QStringLiteral("Download options"));
    }
};

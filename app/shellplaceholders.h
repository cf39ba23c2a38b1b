#pragma once

#include "app/downloadtipsdialog.h"
#include "app/informationdialog.h"
#include "app/placeholder.h"

#include <QDialog>
#include <QMap>
#include <QLabel>

// Small dialogs of the application shell (not built yet).

class VersionInforDialog : public QDialog, public PlaceholderCalls
{
    Q_OBJECT
public:
    explicit VersionInforDialog(QWidget *parent = nullptr) : QDialog(parent) {}
    void showDriveVersion(const QString &modelText)
    {
        record(QStringLiteral("showDriveVersion(%1)").arg(modelText));
    }
};

class FirstUseTip1Dialog : public QDialog
{
    Q_OBJECT
public:
    explicit FirstUseTip1Dialog(QWidget *parent = nullptr) : QDialog(parent) {}
};

#pragma once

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

class InformationDialog : public QDialog, public PlaceholderCalls
{
    Q_OBJECT
public:
    explicit InformationDialog(QWidget *parent = nullptr) : QDialog(parent)
    {
        labels.insert(0, new QLabel(this));
    }
    void showBriefly() { record(QStringLiteral("showBriefly(%1)").arg(labels.value(0)->text())); }
    QMap<int, QLabel *> labels;
};

class DownloadTipsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit DownloadTipsDialog(QWidget *parent = nullptr) : QDialog(parent)
    {
        setWindowTitle(QStringLiteral("Download options"));
    }
};

class FirstUseTip1Dialog : public QDialog
{
    Q_OBJECT
public:
    explicit FirstUseTip1Dialog(QWidget *parent = nullptr) : QDialog(parent) {}
};

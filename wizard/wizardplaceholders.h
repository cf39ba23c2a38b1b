#pragma once

#include "app/placeholder.h"

#include <QDialog>

// The set-up wizard's dialogs not built yet. The wizard window itself is
// wizard/wizardmainwindow.h, included at the end for the callers that know
// this header.

class InitParaDialog : public QDialog
{
    Q_OBJECT
public:
    explicit InitParaDialog(QWidget *parent = nullptr) : QDialog(parent) {}
};

#include "wizard/initpataconfigmotordialog.h"
#include "wizard/linkparamdialogs.h"
#include "wizard/wizardtestdialog.h"
#include "wizard/wizardmainwindow.h"

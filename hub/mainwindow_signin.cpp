// The backstage sign-in of the parameter table: the tool-bar action opens
// the dialog or signs out, and the login-only groups of the tree are shown
// or hidden.
#include "hub/mainwindow.h"

#include "ui_mainwindow.h"

#include "table/grouptree.h"
#include "paramtable/logindialog.h"

#include <QAction>

namespace
{

void setSignInAction(QAction *action, bool signedIn)
{
    if (!action)
        return;
    const QString text = signedIn ? QStringLiteral("Sign out") : QStringLiteral("Sign in");
    const QString tip
        = signedIn ? QStringLiteral("Exit background") : QStringLiteral("Backstage login");
    action->setText(text);
    action->setStatusTip(tip);
    action->setToolTip(tip);
    action->setIcon(QIcon(signedIn ? QStringLiteral(":/images2/Log_out1.png")
                                   : QStringLiteral(":/images2/Log_on1.png")));
}

} // namespace

void MainWindow::loginActionClick()
{
    if (signInAction->text() == QLatin1String("Sign in")) {
        signInDialog->show();
        signInDialog->raise();
        return;
    }
    on_pushButton_14_clicked();
    setSignInAction(signInAction, false);
}

void MainWindow::receiveIslogin(bool ok)
{
    if (!ok) {
        signInAction->setEnabled(true);
        return;
    }
    signedIn = true;
    for (const int row : grouptree::loginOnlyRows(loginOnlyCodes))
        ui->m_treeView->setRowHidden(row, QModelIndex(), false);
    setSignInAction(signInAction, true);
}

void MainWindow::on_pushButton_14_clicked()
{
    signedIn = false;
    QStandardItemModel *tree = treeModels.value(0, nullptr);
    if (tree)
        for (int row = 0; row < groupCount && row < tree->rowCount(); ++row)
            if (QStandardItem *item = tree->item(row, 0))
                item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    const QVector<int> hidden = grouptree::loginOnlyRows(loginOnlyCodes);
    for (const int row : hidden)
        ui->m_treeView->setRowHidden(row, QModelIndex(), true);
    // A service group must not stay on view once its tree entry is hidden.
    if (tree && hidden.contains(currentIndex)) {
        const QModelIndex first = tree->index(0, 0);
        ui->m_treeView->setCurrentIndex(first);
        on_m_treeView_clicked(first);
        showCurrentGroupTable();
    }
}

#pragma once

#include <QMainWindow>

class MainWindow1;
class QAbstractItemModel;
class QTableView;

// The read-only parameters of the loaded table (access "读"), kept current
// while the link polls. It shows the hub's read-only model and owns none.
class ReadOnlyParaTableMainWindow : public QMainWindow
{
    Q_OBJECT
public:
    ReadOnlyParaTableMainWindow(MainWindow1 *owner, QWidget *parent);

    // The view shows `model`: the hub's read-only model.
    void showParameterModel(QAbstractItemModel *model);
    void formatReadOnlyColumns();

    QTableView *tableView = nullptr;
    MainWindow1 *owner = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
};

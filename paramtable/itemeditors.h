#pragma once

#include "table/editorrules.h"

#include <QItemDelegate>
#include <QString>

class MainWindow;

// The value column's in-place editors. They only move a value between the
// editor and the model and keep the window's editing flags; the write to the
// drive starts later, on Enter in the table or the set-value button.

// Numeric editor of the value column, ranged by the row's data type.
class SpinDelegate : public QItemDelegate
{
    Q_OBJECT
public:
    explicit SpinDelegate(MainWindow *window);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(
        QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;

private:
    MainWindow *m_window;
};

// Hexadecimal editor of the value column for rows shown in hex. Committing
// keeps the base class's behaviour: the text as typed becomes the cell text.
class EditDelegate : public QItemDelegate
{
    Q_OBJECT
public:
    explicit EditDelegate(MainWindow *window);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;

private:
    MainWindow *m_window;
};

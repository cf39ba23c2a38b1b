#pragma once

#include <QItemDelegate>
#include <QString>

class MainWindow;

// The value column's in-place editors. They only move a value between the
// editor and the model and keep the window's editing flags; the write to the
// drive starts later, on Enter in the table or the set-value button.
namespace itemeditors
{

// Range of the spin box that edits a value of one data type. A type that
// does not begin with "Q" takes an integer spin box.
struct SpinSpec {
    bool isDouble = false;
    bool hasRange = false; // false: the widget's own default range
    double minimum = 0;
    double maximum = 0;
    int decimals = 0;
    double step = 1;
};

SpinSpec spinSpecFor(const QString &type);

// Pattern of the hexadecimal editor for a type; empty for a type that gets
// no validator.
QString hexPatternFor(const QString &type);

// A hexadecimal value text padded with leading zeros to its register width
// (4 digits for "Uint16", 8 for "Uint32"); longer texts and other types are
// returned as they are, letter case untouched.
QString padHexText(const QString &type, const QString &text);

} // namespace itemeditors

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

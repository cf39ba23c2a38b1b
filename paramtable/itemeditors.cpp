/*
 * Supplies the spin box and hex line editors for table cells, set up by the data type in the
 * cell's row. For each edit the view calls createEditor, then setEditorData, and on commit
 * setModelData, which the hex delegate leaves to its base class. Both delegates report through
 * flags in the main window: createEditor resets the fill count and raises editorActive and
 * editPending, and each fill is counted. The numeric delegate also checks the link state before it
 * lets a value into the model.
 */
#include "paramtable/itemeditors.h"

#include "hub/mainwindow.h"
#include "table/valueconversions.h"

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSpinBox>


namespace
{

// A column the model lacks gives an invalid index and so an empty string.
QString cellText(const QModelIndex &index, int column)
{
    return index.sibling(index.row(), column).data(Qt::DisplayRole).toString();
}

// The type is read from the row of the cell being edited.
QString rowType(const QModelIndex &index)
{
    return cellText(index, valueconv::TypeColumn);
}

void styleEditor(QWidget *editor)
{
    QFont font = editor->font();
    font.setPointSize(13);
    font.setWeight(60);
    editor->setFont(font);
}

// setEditorData runs once when the editor opens and again whenever the
// model refreshes an open editor; the second fill marks it active as well.
void countFill(MainWindow *window)
{
    // Tests for exactly 2, so third and later fills leave the flag as it is. The count starts from
    // 0 in createEditor.
    if (++window->editorFillCount == 2)
        window->editorActive = true;
}

} // namespace

// The window is both parent and holder of the editing flags; it must not be null, as it is used
// unchecked.
SpinDelegate::SpinDelegate(MainWindow *window) : QItemDelegate(window), m_window(window) { }

QWidget *SpinDelegate::createEditor(
    QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    m_window->editorActive = false;
    m_window->editorFillCount = 0;
    const itemeditors::SpinSpec range = itemeditors::spinSpecFor(rowType(index));
    QAbstractSpinBox *editor = nullptr;
    if (range.isDouble) {
        auto *box = new QDoubleSpinBox(parent);
        // Decimals first: the range is rounded to them.
        box->setDecimals(range.decimals);
        // Without a range the box keeps Qt's default limits, 0 to 99.99 here and 0 to 99 for the
        // integer box below.
        if (range.hasRange)
            box->setRange(range.minimum, range.maximum);
        box->setSingleStep(range.step);
        editor = box;
    } else {
        auto *box = new QSpinBox(parent);
        // The limits are doubles cut to int, so a type whose limits do not fit an int needs
        // isDouble.
        if (range.hasRange)
            box->setRange(int(range.minimum), int(range.maximum));
        box->setSingleStep(1);
        editor = box;
    }
    editor->setAlignment(Qt::AlignHCenter);
    styleEditor(editor);
    m_window->editorActive = true;
    m_window->editPending = true;
    return editor;
}

// Text that is not a number converts to 0, which the box then bounds to its range.
void SpinDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const QString text = index.data(Qt::DisplayRole).toString();
    if (auto *box = qobject_cast<QDoubleSpinBox *>(editor))
        box->setValue(text.toDouble());
    else if (auto *box = qobject_cast<QSpinBox *>(editor))
        box->setValue(text.toInt());
    countFill(m_window);
}

void SpinDelegate::setModelData(
    QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (m_window->linkFailureCount.down()) {
        // Nothing is taken while the link is down: the cell keeps what the
        // drive holds.
        emit m_window->emitFlag(2);
    } else if (auto *box = qobject_cast<QDoubleSpinBox *>(editor)) {
        // Takes in digits typed but not yet evaluated, so that value() matches what the user sees.
        box->interpretText();
        model->setData(index, box->value(), Qt::EditRole);
    } else if (auto *box = qobject_cast<QSpinBox *>(editor)) {
        box->interpretText();
        model->setData(index, box->value(), Qt::EditRole);
    }
    // Set on every path, also when the link is down and the cell was left alone.
    m_window->tableTouched = true;
}

void SpinDelegate::updateEditorGeometry(
    QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &) const
{
    editor->setGeometry(option.rect);
}

EditDelegate::EditDelegate(MainWindow *window) : QItemDelegate(window), m_window(window) { }

QWidget *EditDelegate::createEditor(
    QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    m_window->editorActive = false;
    m_window->editorFillCount = 0;
    auto *editor = new QLineEdit(parent);
    editor->setAlignment(Qt::AlignHCenter);
    styleEditor(editor);
    const QString pattern = itemeditors::hexPatternFor(rowType(index));
    // An empty pattern means no validator, so any text can be typed. The validator is a child of
    // the editor and is deleted with it.
    if (!pattern.isEmpty())
        editor->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), editor));
    m_window->editorActive = true;
    m_window->editPending = true;
    return editor;
}

// The text goes through padHexText before it is shown. Since the base class commits the editor's
// text, that form reaches the cell even if the user types nothing.
void EditDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        line->setText(
            itemeditors::padHexText(rowType(index), index.data(Qt::DisplayRole).toString()));
    countFill(m_window);
}

void EditDelegate::updateEditorGeometry(
    QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &) const
{
    editor->setGeometry(option.rect);
}

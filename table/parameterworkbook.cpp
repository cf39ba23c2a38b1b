#include "table/parameterworkbook.h"

#include "table/parametercells.h"
#include "table/workbook.h"

#include <QBrush>
#include <QFont>
#include <QHash>
#include <QStandardItem>
#include <QStandardItemModel>

#include <map>
#include <limits>
#include <memory>
#include <tuple>

namespace paramworkbook
{

namespace
{

    constexpr int AddressCell = 1;
    constexpr int ValueCell = 3;
    constexpr int Column4Cell = 4;
    constexpr int TypeCell = 5;
    constexpr int AccessCell = 6;
    constexpr int ColourCell = 7;
    constexpr int GroupCell = 8;
    constexpr int DescriptionCell = 9;
    constexpr int RadixCell = 10;

    bool isKnownType(const QString &type)
    {
        return type == QLatin1String("Uint16") || type == QLatin1String("Int16")
            || type == QLatin1String("Uint32") || type == QLatin1String("Int32")
            || type.startsWith(QLatin1Char('Q'));
    }

    // The columns the table shows read in the cell font.
    constexpr int VisibleColumns = 5;

    constexpr Qt::ItemFlags FixedCellFlags
        = Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled;
    // A new item's own flags, editable.
    constexpr Qt::ItemFlags EditableCellFlags = Qt::ItemIsSelectable | Qt::ItemIsEditable
        | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled | Qt::ItemIsEnabled;

} // namespace

void ParameterTable::addProblem(const QString &text, qint64 times)
{
    for (qint64 i = 0; i < times && problems.size() < ListedProblems; ++i)
        problems << text;
    problemCount += times;
}

QString problemsText(const ParameterTable &table)
{
    QString text = table.problems.join(QLatin1Char('\n'));
    if (table.problemCount > table.problems.size())
        text += QStringLiteral("\n... and %1 more").arg(table.problemCount - table.problems.size());
    return text;
}

// The loader's state between two calls of loadRows: the table being made,
// the row to read next and what the rows share.
struct SheetLoad::State {
    const WorkbookReader &sheet;
    int groupCount;
    QMap<int, QColor> rowColours;
    ParameterTable t;
    int row = 2;
    bool done = false;
    // Rows already loaded per address, for the duplicate report.
    QHash<QString, int> loadedRows;
    // The cells of a colour class differ only in their text (and the value
    // cell in its flags and register value): each is made as a copy of one
    // item holding the background, the alignment and the flags, whose data
    // it shares until it is given data of its own. An empty cell then costs
    // the item alone, and no cell makes a brush of its own. The shown
    // columns' prototypes carry the cell font too, so that no cell holds a
    // font of its own.
    std::map<std::pair<QRgb, bool>, std::unique_ptr<QStandardItem>> prototypes;
    // Past the name and value columns most texts repeat from row to row
    // (types, access, colour class, group, radix, ranges): a cell with the
    // text and colour of an earlier one is a copy of it and shares its data.
    std::map<std::tuple<QRgb, bool, QString>, std::unique_ptr<QStandardItem>> repeated;
    QFont shownFont = cellFont();

    State(const WorkbookReader &s, int groups, const QMap<int, QColor> &colours)
        : sheet(s), groupCount(groups), rowColours(colours)
    {
    }

    const QStandardItem *prototypeOf(const QColor &colour, bool shown)
    {
        std::unique_ptr<QStandardItem> &p
            = prototypes[{ colour.isValid() ? colour.rgba() : 0, shown }];
        if (!p) {
            p = std::make_unique<QStandardItem>();
            // An unknown colour class paints no background.
            if (colour.isValid())
                p->setBackground(QBrush(colour, Qt::SolidPattern));
            p->setTextAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
            p->setFlags(FixedCellFlags);
            if (shown)
                p->setFont(shownFont);
            // Leaves room for the text: a copy given its text does not grow
            // its data a second time.
            p->setText(QStringLiteral(" "));
            p->setData(QVariant(), Qt::DisplayRole);
        }
        return p.get();
    }

    const QStandardItem *repeatedOf(
        const QStandardItem *prototype, const QColor &colour, bool shown, const QString &text)
    {
        std::unique_ptr<QStandardItem> &p
            = repeated[{ colour.isValid() ? colour.rgba() : 0, shown, text }];
        if (!p) {
            p.reset(prototype->clone());
            if (!text.isEmpty())
                p->setText(text);
        }
        return p.get();
    }

    // One row of the sheet; false at the end of the table.
    bool loadRow();
};

bool SheetLoad::State::loadRow()
{
    const QString address = sheet.cellText(row, AddressCell);
    if (address.isEmpty())
        return false;
    const int sheetRow = row++;

    if (const int earlier = loadedRows.value(address, 0))
        t.addProblem(QStringLiteral("参数表内包含相同的地址，不符合规则！") + address, earlier);
    if (address.size() != 4)
        t.addProblem(QStringLiteral("参数表地址不符合规则！") + address);

    const QString groupText = sheet.cellText(sheetRow, GroupCell);
    bool groupOk = false;
    const int n = groupText.toInt(&groupOk);
    if (!groupOk || n < 1 || n > groupCount) {
        // No model exists for this group: the row cannot be shown or
        // reached, so it is left out rather than stored under a model that
        // does not exist.
        t.addProblem(QStringLiteral("参数表类别过大，不符合规则！") + address);
        return true;
    }
    const int g = n - 1;
    QStandardItemModel *model = t.groupModels.value(g);
    const int modelRow = t.groupNextRow.value(g);

    const QString type = sheet.cellText(sheetRow, TypeCell);
    const QString radix = sheet.cellText(sheetRow, RadixCell);
    const bool editable = sheet.cellText(sheetRow, AccessCell) == editableAccess();
    const QColor colour = rowColours.value(sheet.cellText(sheetRow, ColourCell).toInt());
    const QString description = sheet.cellText(sheetRow, DescriptionCell);
    if (description.startsWith(QLatin1Char('*')))
        t.descriptions.add(parseValueDescription(address, groupText, modelRow,
            sheet.cellText(sheetRow, Column4Cell), sheet.cellText(sheetRow, ValueCell),
            description));
    t.addrToEditMark.insert(address, QStringLiteral("F"));

    for (int column = 0; column < ModelColumns; ++column) {
        const QString text = sheet.cellText(sheetRow, column + 1);
        const bool shown = column < VisibleColumns;
        const QStandardItem *prototype = prototypeOf(colour, shown);
        if (column > ValueColumn) {
            model->setItem(modelRow, column, repeatedOf(prototype, colour, shown, text)->clone());
            t.groupNextColumn[g] = column + 1;
            continue;
        }
        QStandardItem *item = prototype->clone();
        if (column == ValueColumn)
            paramcells::setValueText(item, type, radix, text);
        else if (!text.isEmpty()) // no text reads as "", as an empty text does
            item->setText(text);
        if (column == ValueColumn && editable)
            item->setFlags(EditableCellFlags);
        if (column == NameColumn)
            item->setToolTip(text);
        model->setItem(modelRow, column, item);
        t.groupNextColumn[g] = column + 1;
    }

    t.addrToGroup.insert(address, groupText);
    t.addrToType.insert(address, type);
    t.addrToModel.insert(address, model);
    t.addrToFormat.insert(address, radix);
    t.addrToRow.insert(address, modelRow);
    if (address.toUInt(nullptr, 16) > t.highestAddress.toUInt(nullptr, 16))
        t.highestAddress = address;
    t.groupNextRow[g] = modelRow + 1;
    t.groupNextColumn[g] = 0;
    loadedRows[address] += 1;

    if (!isKnownType(type))
        t.addProblem(QStringLiteral("参数表的数据类型不正确，不符合规则！") + address);
    return true;
}

SheetLoad::SheetLoad(const WorkbookReader &sheet, int groupCount,
    const QMap<int, QColor> &rowColours, QObject *modelParent)
    : d(std::make_unique<State>(sheet, groupCount, rowColours))
{
    ParameterTable &t = d->t;
    for (int g = 0; g < groupCount; ++g) {
        t.groupNextColumn.insert(g, 0);
        t.groupNextRow.insert(g, 0);
        auto *model = new QStandardItemModel(modelParent);
        model->setColumnCount(ModelColumns);
        for (int c = 0; c < ModelColumns; ++c)
            model->setHorizontalHeaderItem(c, new QStandardItem(sheet.cellText(1, c + 1)));
        t.groupModels.insert(g, model);
    }

    int dataRows = 0;
    while (dataRows <= MaxParameterRows && !sheet.cellText(dataRows + 2, AddressCell).isEmpty())
        ++dataRows;
    if (dataRows > MaxParameterRows) {
        t.addProblem(QStringLiteral("The parameter table has more than %1 rows (%2 are in the "
                                    "workbook); no parameter was loaded.")
                         .arg(MaxParameterRows)
                         .arg(qMax(sheet.lastRow() - 1, dataRows)));
        d->done = true;
    }
}

SheetLoad::~SheetLoad() = default;

bool SheetLoad::loadRows(int rows)
{
    for (int i = 0; i < rows && !d->done; ++i)
        if (!d->loadRow())
            d->done = true;
    return d->done;
}

bool SheetLoad::done() const
{
    return d->done;
}

ParameterTable SheetLoad::take()
{
    return std::move(d->t);
}

ParameterTable loadParameterSheet(const WorkbookReader &sheet, int groupCount,
    const QMap<int, QColor> &rowColours, QObject *modelParent)
{
    SheetLoad load(sheet, groupCount, rowColours, modelParent);
    while (!load.loadRows(std::numeric_limits<int>::max())) {
    }
    return load.take();
}

QFont cellFont()
{
    QFont font;
    font.setPointSize(11);
    font.setWeight(60);
    return font;
}

QFont headerFont()
{
    QFont font;
    font.setPointSize(14);
    font.setWeight(60);
    return font;
}

void setTableFonts(const QMap<int, QStandardItemModel *> &groupModels)
{
    const QFont header = headerFont();
    const QFont cell = cellFont();
    // Cells made by the loader have the font already; setting it again would
    // give each its own copy.
    const QVariant cellValue(cell);
    for (QStandardItemModel *model : groupModels) {
        if (!model)
            continue;
        for (int c = 0; c < VisibleColumns; ++c)
            if (QStandardItem *item = model->horizontalHeaderItem(c))
                item->setFont(header);
        for (int r = 0; r < model->rowCount(); ++r)
            for (int c = 0; c < VisibleColumns; ++c)
                if (QStandardItem *item = model->item(r, c))
                    if (item->data(Qt::FontRole) != cellValue)
                        item->setFont(cell);
    }
}

} // namespace paramworkbook

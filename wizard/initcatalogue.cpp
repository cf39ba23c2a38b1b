#include "wizard/initcatalogue.h"

#include "table/workbook.h"

namespace
{

// Catalogue rows begin here; rows 1 and 2 hold headings.
constexpr int FirstRow = 3;
constexpr int ModelColumn = 2;
constexpr int CountColumn = 3;

// Set k's display name and file name stand in these columns.
int nameColumn(int k)
{
    return 2 * k + 4;
}

} // namespace

QString readInitCatalogue(const QString &path, InitParameterSet *set)
{
    set->count = 0;
    set->displayNames.clear();
    set->fileNames.clear();
    WorkbookReader reader;
    if (!reader.open(path) || reader.sheetCount() == 0 || !reader.selectSheet(0)) {
        return QStringLiteral("The initial-configuration workbook %1 cannot be read%2.")
            .arg(path,
                reader.errorString().isEmpty() ? QString()
                                               : QStringLiteral(": ") + reader.errorString());
    }
    for (int row = FirstRow;; ++row) {
        const QString model = reader.cellText(row, ModelColumn);
        if (model.isEmpty())
            break;
        if (model != set->modelName)
            continue;
        bool ok = false;
        const int count = reader.cellText(row, CountColumn).trimmed().toInt(&ok, 10);
        if (!ok || count <= 0)
            return QStringLiteral("The initial-configuration workbook %1 lists no parameter set "
                                  "for the drive model %2.")
                .arg(path, set->modelName);
        // A count beyond the row's cells names sets that are not there; read
        // as it stands, a count of a few million would hold the window for
        // minutes filling empty choices.
        const int present = (reader.lastColumn() - nameColumn(0)) / 2 + 1;
        if (count > present)
            return QStringLiteral("The initial-configuration workbook %1 lists %2 parameter sets "
                                  "for the drive model %3, but its row holds only %4.")
                .arg(path)
                .arg(count)
                .arg(set->modelName)
                .arg(qMax(present, 0));
        for (int k = 0; k < count; ++k) {
            set->displayNames[k] = reader.cellText(row, nameColumn(k));
            set->fileNames[k] = reader.cellText(row, nameColumn(k) + 1);
        }
        set->count = count;
        return {};
    }
    return QStringLiteral("The drive model %1 is not in the initial-configuration workbook %2.")
        .arg(set->modelName, path);
}

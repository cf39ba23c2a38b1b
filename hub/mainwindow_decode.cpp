// The monitor-block decoder's road into the program: each polled register's
// text goes into its parameter-table row (unless the user has that row open
// for editing) and the read-only table, and on to the monitor's gauges,
// lamps and read-outs (as MonitorFeed signals, which the monitor connects),
// the wizard's monitor fields and the discharge view.
#include "hub/mainwindow.h"

#include "drivefunctions/drivefunctionplaceholders.h"
#include "jobs/blockdecoder.h"
#include "hub/monitorfeed.h"
#include "table/parametercells.h"
#include "wizard/wizardplaceholders.h"

#include <QStandardItem>

namespace
{

using blockdecoder::Display;
using blockdecoder::Mirror;
using blockdecoder::TableWrite;

} // namespace

void MainWindow::decodeMonitorBlock(const ReadReply &reply, int blockIndex)
{
    if (blockIndex < 0 || blockIndex > 5)
        return;
    decodedBlocks << blockIndex;
    while (decodedBlocks.size() > DecodedBlocksKept)
        decodedBlocks.removeFirst();

    // The parameters the speed and angle arithmetic depends on, by their
    // register values: a display text may be hex, decimal or scaled.
    blockdecoder::Inputs inputs;
    if (blockIndex == 0) {
        auto raw = [this](const char *address) {
            const QString a = QLatin1String(address);
            return paramcells::rowRegisterValue(modelOf(a), rowOf(a)).value_or(0);
        };
        inputs.speedUnit = quint16(raw("108C"));
        inputs.feedbackType = quint16(raw("117D"));
        inputs.encoderLines = qint64(parameterValue(QStringLiteral("1180")).value_or(0.0));
        inputs.ssiDivider = quint16(raw("1199"));
        inputs.torqueDirection = torqueDirection();
    }

    const blockdecoder::Block block = blockdecoder::decodeBlock(reply, blockIndex, inputs);

    auto apply = [this](const blockdecoder::Step &s, const QString &text) {
        switch (s.display) {
        case Display::Signal:
            emit emitSignals(s.text, s.number);
            break;
        case Display::WizardField:
            if (wizardWindow)
                wizardWindow->updateMonitorField(s.number, s.text);
            break;
        case Display::Meter:
            emit monitorFeed->meterValue(s.number, s.value, false);
            break;
        case Display::MeterWhole:
            emit monitorFeed->meterValue(s.number, s.value, true);
            break;
        case Display::MechanicalAngle:
            emit monitorFeed->mechanicalAngle(s.value);
            break;
        case Display::ElectricAngle: {
            bool ok = false;
            double angle = text.toDouble(&ok) * 360.0;
            if (!ok)
                angle = 0.0;
            emit monitorFeed->electricAngle(angle);
            break;
        }
        case Display::StatusWord:
            emit monitorFeed->statusWord(s.number, s.text);
            break;
        case Display::DischargeView:
            if (dischargeForm)
                dischargeForm->controlDischargeView(1);
            break;
        case Display::EnabledTime:
            emit monitorFeed->enabledTime(s.count);
            break;
        case Display::ControlSource:
            emit monitorFeed->controlSource(s.text);
            break;
        case Display::OperatingMode:
            emit monitorFeed->operatingMode(s.number, s.text);
            break;
        case Display::DiDoStates:
            emit monitorFeed->diDoStatesRead();
            break;
        }
    };

    for (const blockdecoder::Register &r : block.registers) {
        for (const blockdecoder::Step &s : r.before)
            apply(s, r.text);

        // Looked up without inserting: an address the workbook lacks gets no
        // table write, but its other steps still run.
        QStandardItemModel *model = modelOf(r.address);
        const int row = rowOf(r.address);
        const QString text = r.textByRowType ? storeReadValue(model, row, r.text) : r.text;
        const bool editing = r.address == editedAddress && !tableTouched;
        const bool write
            = r.write == TableWrite::Plain || (r.write == TableWrite::Guarded && !editing);
        if (write && model && row >= 0)
            paramcells::setRegisterValue(model->item(row, paramcells::ValueColumn), text, r.raw);
        if (r.mirror == Mirror::Yes || (r.mirror == Mirror::WithWrite && write))
            recordValue(r.address, text);

        for (const blockdecoder::Step &s : r.after)
            apply(s, text);
    }
    if (block.showDriveModel)
        showDriveModel();
}

int MainWindow::torqueDirection() const
{
    const QString address = QStringLiteral("100A");
    if (descriptionMode) {
        const QStandardItem *item = valueItem(address, 3);
        return item ? item->text().section(QLatin1Char(':'), 0, 0).trimmed().toInt() : 0;
    }
    const std::optional<quint32> word
        = paramcells::rowRegisterValue(modelOf(address), rowOf(address));
    return word ? int((*word >> 4) & 1) : 0;
}

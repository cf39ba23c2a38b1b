// The oscilloscope on the serial line. The drive sends two channels there,
// 0x3078 and 0x3079, carrying the signals its own Vout0 and Vout1 selections
// (parameters 1248 and 124A) choose, and no channel choice goes out on that
// line. So the window names what the drive has chosen, as the parameter
// table holds it, and offers no choice it would not send.
#include "scope/osc_main.h"

#include "hub/mainwindow.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace
{

const char *const SerialChannelParameters[2] = { "1248", "124A" };

} // namespace

QString OSC_MAIN::serialChannelsText()
{
    return QStringLiteral("Serial line: Vout0 and Vout1 are the signals the drive has chosen "
                          "(parameters 1248 and 124A; change them in the parameter table). "
                          "Vout2 and Vout3 are read over USB only.");
}

bool OSC_MAIN::onSerialLine() const
{
    const MainWindow *h = hub();
    return h && h->linkType == DriveLink::Serial;
}

void OSC_MAIN::createSerialChannelsNote(QWidget *panel)
{
    // Over the hidden Vout4 / Vout5 address fields, which the serial line
    // has no use for either.
    m_serialChannelsNote = new QLabel(serialChannelsText(), panel);
    m_serialChannelsNote->setObjectName(QStringLiteral("serialChannelsNote"));
    m_serialChannelsNote->setGeometry(562, 22, 234, 100);
    m_serialChannelsNote->setWordWrap(true);
    m_serialChannelsNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_serialChannelsNote->hide();
}

void OSC_MAIN::showLinkChannels()
{
    const bool serial = onSerialLine();
    const QString tip = serial ? serialChannelsText() : QString();
    for (QComboBox *combo : channelSignalCombos) {
        combo->setEnabled(!serial);
        combo->setToolTip(tip);
    }
    m_cureConfigOkButton->setEnabled(!serial);
    m_cureConfigOkButton->setToolTip(tip);
    m_serialChannelsNote->setVisible(serial);
    if (!serial)
        return;
    const MainWindow *h = hub();
    for (int i = 0; i < 2; ++i) {
        // A signal number the list does not hold (or a table without the
        // row) names nothing, and nothing is drawn for it.
        const std::optional<double> signal
            = h->parameterValue(QLatin1String(SerialChannelParameters[i]));
        const int index = signal && *signal >= 0 && *signal <= 9 ? int(*signal) + 1 : 0;
        channelSignalCombos[i]->setCurrentIndex(index);
        channelNameLabels[i]->setText(channelSignalCombos[i]->currentText());
    }
    for (int i = 2; i < 4; ++i)
        channelNameLabels[i]->setText(QString());
}

#include "factory/versionnumberwritemainwindow.h"

#include "app/dialogseam.h"
#include "seam/settings.h"
#include "link/writequeue.h"
#include "hub/mainwindow.h"
#include "ui_versionnumberwritemainwindow.h"

#include <QCloseEvent>
#include <QRegularExpressionValidator>
#include <QTimer>

namespace {

const QString PlainTitle = QStringLiteral("版本号写入");

// The pair the drive expects after the identity words, kept as a setting so
// that it is not a constant of the program; the default is the pair the
// simulated drive checks.
const settings::Key GuardWordsKey{"HKEY_CURRENT_USER\\SOFTWARE\\KELVO_General_Servo_2.0.A",
                                  "VersionGuardWords", "A55A5AA5"};

} // namespace

VersionNumberWriteMainWindow::VersionNumberWriteMainWindow(MainWindow *owner)
    : QMainWindow(owner), paraTableWindow(owner)
{
    ui = new Ui::VersionNumberWriteMainWindow;
    ui->setupUi(this);
    titleTimer = new QTimer(this);
    titleTimer->setInterval(1000);
    connect(titleTimer, &QTimer::timeout, this, &VersionNumberWriteMainWindow::set_time1);
    const struct {
        QLineEdit *edit;
        const char *pattern;
    } rules[] = {{ui->lineEdit, "[0-9A-Fa-f]{1,8}"},
                 {ui->lineEdit_2, "[0-9A-Fa-f]{1,8}"},
                 {ui->lineEdit_3, "[0-9A-Fa-f]{1,4}"},
                 {ui->lineEdit_4, "[0-9A-Fa-f]{1,8}"}};
    for (const auto &r : rules)
        r.edit->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QString::fromLatin1(r.pattern)), r.edit));
    setWindowIcon(QIcon(QStringLiteral("://images2/版本号1.png")));
    setWindowTitle(PlainTitle);
}

VersionNumberWriteMainWindow::~VersionNumberWriteMainWindow()
{
    delete ui;
}

std::optional<std::uint32_t> VersionNumberWriteMainWindow::guardWords()
{
    const QString text = settings::read(GuardWordsKey).trimmed();
    bool ok = false;
    const uint words = text.toUInt(&ok, 16);
    if (!ok || text.size() != 8)
        return std::nullopt;
    return std::uint32_t(words);
}

int VersionNumberWriteMainWindow::startSingleWrite(const QString &address, const QString &value,
                                                   int count)
{
    bool okAddress = false;
    bool okValue = false;
    const uint reg = address.toUInt(&okAddress, 16);
    // Unsigned: "FFFFFFFF" is 0xFFFF in both registers, never a refusal.
    const uint word = value.toUInt(&okValue, 16);
    if (!okAddress || reg > 0xFFFF || !okValue || (count != 1 && count != 2))
        return 0;
    PendingWrite write;
    write.kind = count;
    write.reg = std::uint16_t(reg);
    write.value = std::int32_t(word);
    write.oneShot = true;
    return paraTableWindow->enqueueWrite(write);
}

void VersionNumberWriteMainWindow::on_pushButton_clicked()
{
    if (paraTableWindow->linkGate(this) != 0)
        return;
    if (!m_pending.isEmpty())
        return; // the previous identity is still on its way
    const struct {
        const QLineEdit *edit;
        int length;
        const char *error;
    } checks[] = {{ui->lineEdit, 8, "异常1"},
                  {ui->lineEdit_2, 8, "异常2"},
                  {ui->lineEdit_3, 4, "异常3"},
                  {ui->lineEdit_4, 8, "异常4"}};
    for (const auto &c : checks) {
        bool hex = false;
        c.edit->text().toUInt(&hex, 16);
        if (c.edit->text().size() != c.length || !hex) {
            dialogs::critical(nullptr, QStringLiteral("错误"), QString::fromUtf8(c.error));
            return;
        }
    }
    const auto guard = guardWords();
    if (!guard) {
        dialogs::critical(nullptr, QStringLiteral("错误"),
                          QStringLiteral("The guard words setting \"VersionGuardWords\" is not "
                                         "eight hex digits; nothing was written."));
        return;
    }
    if (!m_connected) {
        connect(paraTableWindow->writeQueue, &SingleWriteQueue::writeFinished, this,
                &VersionNumberWriteMainWindow::onWriteFinished);
        m_connected = true;
    }
    const auto hex4 = [](std::uint32_t v) {
        return QStringLiteral("%1").arg(v & 0xFFFF, 4, 16, QLatin1Char('0')).toUpper();
    };
    const struct {
        const char *address;
        QString value;
        int count;
    } writes[] = {
        {"139E", ui->lineEdit->text(), 2},
        {"13A0", ui->lineEdit_2->text(), 2},
        {"13A2", QString::number(ui->spinBox->value(), 16), 2},
        {"13A4", ui->lineEdit_3->text(), 2},
        {"13A8", ui->lineEdit_4->text(), 2},
        {"13A6", hex4(*guard >> 16), 1},
        {"13A7", hex4(*guard), 1},
    };
    // All seven wait in the write queue in this order; a failure drops the
    // ones behind it, so the guard words never follow an incomplete identity.
    for (const auto &w : writes) {
        const int id = startSingleWrite(QString::fromLatin1(w.address), w.value, w.count);
        if (id)
            m_pending << id;
    }
}

void VersionNumberWriteMainWindow::onWriteFinished(int id, bool acknowledged)
{
    if (!m_pending.contains(id))
        return;
    if (!acknowledged) {
        // The write queue has shown the link error; nothing claims success.
        m_pending.clear();
        return;
    }
    m_pending.removeOne(id);
    if (!m_pending.isEmpty())
        return;
    setWindowTitle(PlainTitle + QStringLiteral("-------------写入完成"));
    titleTimer->start();
}

void VersionNumberWriteMainWindow::set_time1()
{
    setWindowTitle(PlainTitle);
    titleTimer->stop();
}

void VersionNumberWriteMainWindow::closeEvent(QCloseEvent *event)
{
    event->ignore();
    paraTableWindow->setToolWindowShown(0, this);
}

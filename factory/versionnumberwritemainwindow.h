#pragma once

#include <QList>
#include <QMainWindow>

#include <cstdint>
#include <optional>

class MainWindow;
class QTimer;

namespace Ui {
class VersionNumberWriteMainWindow;
}

// The drive's factory identity: hardware version and its date, serial
// number, model code and production date, then two guard words that close
// every such write. Each write is sent once and never repeated, since a
// repeat after a lost reply could write the identity twice.
class VersionNumberWriteMainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit VersionNumberWriteMainWindow(MainWindow *owner);
    ~VersionNumberWriteMainWindow() override;

    // Queues one write, tried once (count 1: one register, 2: two registers
    // low word first); the value text is hexadecimal. Returns its id, 0 when
    // refused.
    int startSingleWrite(const QString &address, const QString &value, int count);
    // The two guard words from the settings (high 16 bits first), nothing
    // when the setting is not eight hex digits.
    static std::optional<std::uint32_t> guardWords();

    MainWindow *paraTableWindow = nullptr;
    QTimer *titleTimer = nullptr;
    Ui::VersionNumberWriteMainWindow *ui = nullptr;

public slots:
    void on_pushButton_clicked();
    void set_time1();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void onWriteFinished(int id, bool acknowledged);
    bool m_connected = false;
    QList<int> m_pending;
};

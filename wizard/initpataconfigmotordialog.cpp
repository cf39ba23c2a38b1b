/*
 * Offers the drive model's initial parameter sets as radio buttons and stores the chosen set's
 * workbook path in the hub. The constructor makes the OK and Cancel buttons and reads the
 * catalogue, but the radio buttons exist only after buildInitChoices(), which has to run again
 * whenever the catalogue is reloaded. OK looks for the checked button, has its file name resolved
 * inside the data folder and sets confirmed; without a usable set or path it warns instead and
 * clears confirmed.
 */
#include "wizard/initpataconfigmotordialog.h"

#include "app/dialogseam.h"
#include "table/datafiles.h"
#include "hub/mainwindow.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>

namespace
{

const QString kCatalogue = QStringLiteral("Init_Parameter_Config_Motor.xlsx");

} // namespace

// Keeps the two buttons out of the header. The dialog owns them as their parent and this struct
// only points to them; the dialog's destructor is defined in this source file because the
// unique_ptr needs the complete type there.
struct InitPataConfigMotorDialog::Buttons {
    QPushButton *pushButton = nullptr;
    QPushButton *pushButton_2 = nullptr;
};

InitPataConfigMotorDialog::InitPataConfigMotorDialog(QWidget *parent)
    : QDialog(parent), mainWindow(qobject_cast<MainWindow *>(parent)),
      m_buttons(std::make_unique<Buttons>())
{
    setObjectName(QStringLiteral("InitPataConfigMotorDialog"));
    resize(400, 300);
    setWindowTitle(QStringLiteral("Dialog"));
    m_buttons->pushButton = new QPushButton(QStringLiteral("确认初始化"), this);
    m_buttons->pushButton->setObjectName(QStringLiteral("pushButton"));
    m_buttons->pushButton->setGeometry(80, 250, 121, 23);
    m_buttons->pushButton->setCursor(Qt::PointingHandCursor);
    m_buttons->pushButton_2 = new QPushButton(QStringLiteral("取消"), this);
    m_buttons->pushButton_2->setObjectName(QStringLiteral("pushButton_2"));
    m_buttons->pushButton_2->setGeometry(210, 250, 91, 23);
    m_buttons->pushButton_2->setCursor(Qt::PointingHandCursor);
    // Connects the two on_... slots by object name, so the buttons must already exist and carry
    // their names. _radioButton_clicked_() does not fit that pattern and is connected by hand to
    // each radio button.
    QMetaObject::connectSlotsByName(this);

    confirmed = false;
    parameterSet.count = 0;
    // Must be set before the catalogue is read, which searches for this name. Without a hub it is
    // empty and matches no row, because the search ends at the first empty model cell; the count
    // then stays 0.
    parameterSet.modelName = mainWindow ? mainWindow->modelCode : QString();
    loadInitWorkbook();

    m_buttons->pushButton->setStyleSheet(QStringLiteral("background-color: rgb(0,255,0);"));
    setWindowTitle(QStringLiteral("Select initialization parameter table"));
    m_buttons->pushButton->setText(QStringLiteral("OK"));
    m_buttons->pushButton_2->setText(QStringLiteral("Cancel"));
    hide();
}

InitPataConfigMotorDialog::~InitPataConfigMotorDialog() = default;

QPushButton *InitPataConfigMotorDialog::okButton() const
{
    return m_buttons->pushButton;
}

QPushButton *InitPataConfigMotorDialog::cancelButton() const
{
    return m_buttons->pushButton_2;
}

QString InitPataConfigMotorDialog::setPath(const QString &workingDirectory, const QString &fileName)
{
    return datafiles::inside(workingDirectory + QStringLiteral("/file"), fileName);
}

void InitPataConfigMotorDialog::loadInitWorkbook()
{
    catalogueProblem = readInitCatalogue(datafiles::path(kCatalogue), &parameterSet);
}

void InitPataConfigMotorDialog::buildInitChoices()
{
    // The old buttons are deleted at once, not through deleteLater(), so this must not be called
    // from a signal of one of them.
    for (QRadioButton *old : qAsConst(choiceButtons)) {
        old->hide();
        delete old;
    }
    choiceButtons.clear();
    QFont font;
    font.setPointSize(11);
    font.setWeight(70);
    int y = 20;
    for (int k = 0; k < parameterSet.count; ++k) {
        auto *button = new QRadioButton(parameterSet.displayNames.value(k), this);
        button->setFont(font);
        button->setFixedWidth(330);
        button->move(20, y);
        // A child added to a dialog that is already visible stays hidden until it is shown
        // explicitly.
        button->show();
        // White text on the blue, and a white ring with a white dot when
        // chosen: the style's own dot was dark on the dark blue.
        button->setStyleSheet(QStringLiteral(
            "QRadioButton { color:rgb(255, 255, 255); background-color:rgb(61, 61, 255); }"
            "QRadioButton::indicator { width: 10px; height: 10px; border: 2px solid white;"
            " border-radius: 7px; background-color: rgb(61, 61, 255); }"
            "QRadioButton::indicator:checked { background-color: qradialgradient(cx:0.5, cy:0.5,"
            " radius:0.5, fx:0.5, fy:0.5, stop:0 white, stop:0.5 white,"
            " stop:0.6 rgb(61, 61, 255), stop:1 rgb(61, 61, 255)); }"));
        choiceButtons[k] = button;
        connect(button, &QRadioButton::clicked, this,
            &InitPataConfigMotorDialog::_radioButton_clicked_);
        y += 30;
    }
    // With no sets, choiceButtons[0] would insert a null pointer into the map and the call would
    // go through it.
    if (parameterSet.count > 0)
        choiceButtons[0]->setChecked(true);
    // Three sets put the radio buttons at y = 20, 50 and 80, OK and Cancel at 120, and make the
    // dialog 170 high.
    const int buttonsY = 30 * parameterSet.count + 30;
    m_buttons->pushButton->move(m_buttons->pushButton->x(), buttonsY);
    m_buttons->pushButton_2->move(m_buttons->pushButton_2->x(), buttonsY);
    setFixedHeight(buttonsY + 50);
}

void InitPataConfigMotorDialog::_radioButton_clicked_(bool)
{
    // A lone radio button has no partner that keeps it checked, so a second click would clear it;
    // it is checked again so that OK still finds a chosen set.
    if (parameterSet.count == 1)
        choiceButtons[0]->setChecked(true);
}

void InitPataConfigMotorDialog::on_pushButton_clicked()
{
    // No usable set: say why and confirm nothing, so the table stays as it is.
    if (parameterSet.count == 0) {
        dialogs::warning(this, QStringLiteral("error"),
            catalogueProblem.isEmpty() ? QStringLiteral("No initial parameter set to choose.")
                                       : catalogueProblem);
        confirmed = false;
        hide();
        return;
    }
    for (int k = 0; k < parameterSet.count; ++k) {
        QRadioButton *button = choiceButtons.value(k, nullptr);
        if (!button || !button->isChecked())
            continue;
        const QString name = parameterSet.fileNames.value(k);
        const QString path = datafiles::pathInside(name);
        // An empty path covers both a blank name and a refused one, which the warning tells apart;
        // the hub keeps the path it had.
        if (path.isEmpty()) {
            dialogs::warning(this, QStringLiteral("error"),
                name.trimmed().isEmpty()
                    ? QStringLiteral("The initial parameter set \"%1\" names no workbook file.")
                          .arg(parameterSet.displayNames.value(k))
                    : QStringLiteral("The workbook file \"%1\" of the initial parameter set "
                                     "\"%2\" is refused: it must lie inside the program's "
                                     "data folder \"file\".")
                          .arg(name, parameterSet.displayNames.value(k)));
            confirmed = false;
            hide();
            return;
        }
        if (mainWindow)
            mainWindow->initWorkbookPath = path;
        break;
    }
    confirmed = true;
    hide();
}

void InitPataConfigMotorDialog::on_pushButton_2_clicked()
{
    hide();
}

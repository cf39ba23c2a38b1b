/*
 * Holds the table of known drive models and builds the text that describes a connected drive.
 * buildModels combines three series with the list of ratings, then adds three single models with
 * their own texts. The list is built once, on the first driveModels() call, and findDriveModel
 * searches it by code. The model found and the drive's identity then go into driveVersionText.
 */
#include "app/drivemodels.h"

#include <QList>

namespace
{

struct Series {
    const char *prefix; // the first three groups of the model name
    const char *suffix; // the last group
    // First line of the model's description.
    const char *line;
};

// Two letters, three letters, the current and the voltage class, four
// letters: KV-SBC-05-48-CANO.
const Series canSeries = { "KV-SBC", "CANO",
    "Kelvo SBC series bus servo drive, interfaces: USB, RS485, RS422, CANopen, custom CAN" };
const Series ecatSeries
    = { "KV-SBE", "ECAT", "Kelvo SBE series bus servo drive, interfaces: USB, RS485, EtherCAT" };
const Series pulseSeries = { "KV-STP", "PULS",
    "Kelvo STP series traditional servo drive, interfaces: USB, RS485, pulse, analog, PWM" };

// One entry makes one model in each of the three series, and its place in the table decides the
// model codes.
struct Rating {
    const char *current; // two digits of the model name
    // Fixed text, not calculated: a new entry must state a maximum that fits, such as 20 A x 2.5 =
    // 50 A.
    const char *line;
};

// Low-voltage drives, supply 24-60 V DC.
const Rating ratings[] = {
    { "03",
        "Rated current: 3A  Overload multiple: 3 times  Maximum current: 9A  Supply voltage: DC "
        "24V-60V" },
    { "05",
        "Rated current: 5A  Overload multiple: 3 times  Maximum current: 15A  Supply voltage: DC "
        "24V-60V" },
    { "08",
        "Rated current: 8A  Overload multiple: 3 times  Maximum current: 24A  Supply voltage: DC "
        "24V-60V" },
    { "10",
        "Rated current: 10A  Overload multiple: 3 times  Maximum current: 30A  Supply voltage: DC "
        "24V-60V" },
    { "15",
        "Rated current: 15A  Overload multiple: 3 times  Maximum current: 45A  Supply voltage: DC "
        "24V-60V" },
    { "20",
        "Rated current: 20A  Overload multiple: 2.5 times  Maximum current: 50A  Supply voltage: "
        "DC 24V-60V" },
    { "30",
        "Rated current: 30A  Overload multiple: 2.5 times  Maximum current: 75A  Supply voltage: "
        "DC 24V-60V" },
    { "40",
        "Rated current: 40A  Overload multiple: 2 times  Maximum current: 80A  Supply voltage: DC "
        "24V-60V" },
};

const char *const busFeedback
    = "Position feedback: incremental encoder, 17-bit and 23-bit absolute encoder, resolver";
const char *const pulseFeedback = "Position feedback: incremental encoder, Hall sensors";
const char *const industrialTemperature = "Operating temperature: -20 to +55 degrees C";
const char *const wideTemperature = "Operating temperature: -40 to +70 degrees C";

// Ends with a line break too, which driveVersionText relies on to start its own text on a new
// line. The parts are read as UTF-8 because one model has Chinese texts.
QString lines(const char *series, const char *rating, const char *feedback, const char *temperature)
{
    return QString::fromUtf8(series) + QLatin1Char('\n') + QString::fromUtf8(rating)
        + QLatin1Char('\n') + QString::fromUtf8(feedback) + QLatin1Char('\n')
        + QString::fromUtf8(temperature) + QLatin1Char('\n');
}

QList<DriveModel> buildModels()
{
    QList<DriveModel> models;
    // Codes are handed out by counting: eight ratings give 0x1000-0x1007 to the first series,
    // 0x1008-0x100F to the second and 0x1010-0x1017 to the third. A ninth rating would start the
    // second series at 0x1009 and move the integrated drive from 0x1018 to 0x101B, so adding,
    // removing or reordering entries changes what existing codes mean.
    quint32 code = 0x1000;
    for (const Series *series : { &canSeries, &ecatSeries, &pulseSeries }) {
        for (const Rating &rating : ratings) {
            // Compares addresses, which works because the loop runs over pointers to these same
            // three objects.
            const char *feedback = series == &pulseSeries ? pulseFeedback : busFeedback;
            models << DriveModel { code++,
                QStringLiteral("%1-%2-48-%3")
                    .arg(QLatin1String(series->prefix), QLatin1String(rating.current),
                        QLatin1String(series->suffix)),
                lines(series->line, rating.line, feedback, industrialTemperature) };
        }
    }
    // 0x1018: the drive built into a motor.
    models << DriveModel { code, QStringLiteral("KV-IDS-10-24-INTL"),
        lines("Kelvo IDS series integrated servo drive, interfaces: USB, RS485, CANopen",
            "Rated current: 10A  Overload multiple: 2 times  Maximum current: 20A  Supply "
            "voltage: DC 18V-36V",
            "Position feedback: on-axis magnetic absolute encoder", wideTemperature) };
    // This code and the next are written out, so they do not move when the counted range above
    // grows.
    models << DriveModel { 0x1100, QStringLiteral("KV-SBC-20-72-CANZ"),
        lines("Kelvo SBC系列总线伺服驱动器，接口：USB、RS485、RS422、CANopen、自定义CAN",
            "额定电流：20A  过载倍数：3倍  最大电流：60A  供电电压：DC 24V-72V",
            "位置反馈：增量编码器、17位与23位绝对值编码器、旋转变压器", "工作温度：-20℃至+55℃") };
    models << DriveModel { 0x1200, QStringLiteral("KV-SHV-30-96-HVEC"),
        lines("Kelvo SHV series high-voltage bus servo drive, interfaces: USB, RS485, CANopen, "
              "EtherCAT",
            "Rated current: 30A  Overload multiple: 2.5 times  Maximum current: 75A  Supply "
            "voltage: DC 48V-96V",
            busFeedback, industrialTemperature) };
    return models;
}

} // namespace

// The list is constant and lives until the program ends, so references and pointers into it stay
// valid.
const QList<DriveModel> &driveModels()
{
    static const QList<DriveModel> models = buildModels();
    return models;
}

// Returns a pointer into the shared list, not to be deleted, or null for an unknown code, which
// the caller must check before using driveVersionText.
const DriveModel *findDriveModel(quint32 code)
{
    for (const DriveModel &model : driveModels())
        if (model.code == code)
            return &model;
    return nullptr;
}

// Gives the four description lines followed by three identity lines. The last has no line break,
// and the factory number is shown in decimal.
QString driveVersionText(const DriveModel &model, const DriveIdentity &identity)
{
    return model.description + QStringLiteral("Software version number: ") + identity.versionNumber
        + QStringLiteral("  Software version date: ") + identity.versionDate + QLatin1Char('\n')
        + QStringLiteral("Factory number: ") + QString::number(identity.factoryNumber)
        + QStringLiteral("  Date of manufacture: ") + identity.manufactureDate + QLatin1Char('\n')
        + QStringLiteral("Product encoding: ") + identity.productEncoding
        + QStringLiteral("  Product encoding date: ") + identity.encodingDate;
}

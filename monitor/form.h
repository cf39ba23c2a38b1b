#pragma once

#include <QWidget>

class MainWindow1;
class QLabel;

namespace Ui
{
class Form;
}

// A fixed 240 x 165 gauge panel per monitored quantity (0 voltage, 1 current,
// 2 speed, 3 position). The dashboard puts one into each gauge frame and hides
// it at once: the QMeter of the same type is what is seen. It draws nothing;
// its two labels are its only contents.
class Form : public QWidget
{
    Q_OBJECT
public:
    Form(QWidget *parent, int type, MainWindow1 *owner);
    ~Form() override;

    int type = 0;
    MainWindow1 *owner = nullptr; // not owned

    // The values the panel holds for its quantity: field 0 its set value
    // (shown by the value label), 1 and 2 its second and third values (the
    // current's limit, the speed's maximum). Other fields are ignored.
    void setField(int field, double value);
    double field(int field) const;
    QLabel *captionLabel = nullptr;
    QLabel *valueLabel = nullptr;

protected:
    // Taken and ignored, so a double click is not turned into a second press.
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    Ui::Form *ui = nullptr;
    double m_fields[3] = {};
};

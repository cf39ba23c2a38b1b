#include <QApplication>
#include <QLabel>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QLabel placeholder(QStringLiteral("Servo driver debugging software v2.3.6"));
    placeholder.resize(400, 100);
    placeholder.show();
    return app.exec();
}

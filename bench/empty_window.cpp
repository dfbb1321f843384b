// The floor for start-up: a Qt Widgets program that opens one empty
// 1024x600 window and nothing else.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1024, 600);
    window.show();
    return app.exec();
}

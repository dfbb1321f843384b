// A second floor for start-up: the minimal window with one label of Han
// text in the program's Song-style font, which alone loads a CJK font.
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1024, 600);
    QLabel label(QStringLiteral("成长看得见"), &window);
    QFont font;
    font.setFamilies({QStringLiteral("宋体"), QStringLiteral("AR PL UMing CN")});
    font.setPointSize(24);
    label.setFont(font);
    window.show();
    return app.exec();
}

// A third floor for start-up: the program's own main window, built by the
// program's own code, with nothing else of start-up: no score file read, no
// roster cut, no listing written, no working folder or class looked for.
// What the program takes beyond this is its own cost on top of what the
// toolkit needs to draw its window.
#include "program.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    classroom::build_main_window();
    classroom::window->show();
    return app.exec();
}

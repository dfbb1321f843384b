// The main window's actions on the class's 42-name table, through their
// buttons: a draw, a record with a 9-digit and with a 1,000,000-digit
// points text, a relief change. CPU time per action.
#include "program.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

#include <benchmark/benchmark.h>


using namespace classroom;

namespace {

void open_window()
{
    build_roster_and_table();
    build_main_window();
    window->show();
    QCoreApplication::processEvents();
}

void close_window()
{
    delete window;
    window = nullptr;
}

void BM_Draw(benchmark::State& state)
{
    open_window();
    for (auto _ : state)
        anniu1->click();
    close_window();
}

void BM_Record(benchmark::State& state)
{
    open_window();
    anniu1->click();
    entrycd2->setText(QString(qsizetype(state.range(0)), QChar(u'7')));
    for (auto _ : state) {
        anniu2->click();
        QCoreApplication::processEvents();
    }
    close_window();
}

void BM_Relief(benchmark::State& state)
{
    open_window();
    const auto reliefs = window->findChildren<QRadioButton*>();
    qsizetype i = 0;
    for (auto _ : state) {
        reliefs[i++ % reliefs.size()]->click();
        QCoreApplication::processEvents();
    }
    close_window();
}

BENCHMARK(BM_Draw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Record)->Arg(9)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Relief)->Unit(benchmark::kMicrosecond);

} // namespace

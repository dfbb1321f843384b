// The real program through a lesson, driven through its standard input as
// a teacher drives the window. Started as
//   lesson_window FOLDER
// it runs the program's own start-up in FOLDER (roster and table, the
// score file, the listing on standard output, the lesson's record, the
// window shown, lost lessons offered) and says "ready" once start-up has
// looked for lost lessons, so that a lost-lesson box is open by then if
// there is one. Each line on its input is one command, its
// fields escaped as in lesson_protocol.h; each answer is one or more lines:
//   award NAME POINTS  types both fields, presses "记录"  ->  label TEXT
//   label                                             ->  label TEXT
//   close    presses "关闭"  ->  saved | saved combined | not saved NOTICE
//   box      ->  box none | box open TITLE, then lost NAME POINTS an award, then box end
//   take | aside | return | escape   answers the box  ->  answered open|closed | no box
//   table    ->  score NAME TOTAL a name, then table end
//   quit     closes the window as its X does, without saving
// The end of its input is the window's X too.
#include "combined_notice.h"
#include "lesson_protocol.h"
#include "listing.h"
#include "lost_lesson_offer.h"
#include "name_text.h"
#include "notice.h"
#include "file_io.h"
#include "program.h"
#include "score_file.h"
#include "startup.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTableWidget>
#include <QTest>
#include <QWidget>

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace {

using Fields = std::vector<std::string>;

void say(const Fields& fields)
{
    scores::write_fully(STDOUT_FILENO, lesson_protocol::line_of(fields) + '\n');
}

std::string utf8(const QString& text)
{
    return text.toStdString();
}

void say_label()
{
    say({"label", utf8(classroom::label4->text())});
}

void award(const std::string& name, const std::string& points)
{
    classroom::entrycd1->setText(QString::fromStdString(name));
    classroom::entrycd2->setText(QString::fromStdString(points));
    QTest::mouseClick(classroom::anniu2, Qt::LeftButton);
    say_label();
}

QString notice_text()
{
    const auto* label = qobject_cast<const QLabel*>(classroom::shown_notice());
    return label ? label->text() : QString();
}

// The window closes at once after a save as is; after a save combined with
// another window's it stays, telling so, until a key or a click.
void close_lesson()
{
    QTest::mouseClick(classroom::anniu3, Qt::LeftButton);
    if (!classroom::window->isVisible())
        say({"saved"});
    else if (notice_text() == classroom::combined_words(scores::score_file_name))
        say({"saved", "combined"});
    else
        say({"not", "saved", utf8(notice_text())});
}

QDialog* open_box()
{
    auto* box = classroom::window->findChild<QDialog*>(QStringLiteral("lost_lesson_box"));
    return box && box->isVisible() ? box : nullptr;
}

void describe_box()
{
    QDialog* box = open_box();
    if (!box) {
        say({"box", "none"});
        say({"box", "end"});
        return;
    }
    say({"box", "open", utf8(box->windowTitle())});
    const auto* awards = box->findChild<QTableWidget*>(QStringLiteral("awards"));
    for (int row = 0; awards && row < awards->rowCount(); ++row)
        say({"lost", utf8(awards->item(row, 0)->text()), utf8(awards->item(row, 1)->text())});
    say({"box", "end"});
}

void answer_box(const std::string& how)
{
    QPointer<QDialog> box = open_box();
    if (!box) {
        say({"no", "box"});
        return;
    }
    if (how == "take")
        QTest::mouseClick(box->findChild<QPushButton*>(QStringLiteral("take_back")), Qt::LeftButton);
    else if (how == "aside")
        QTest::mouseClick(box->findChild<QPushButton*>(QStringLiteral("set_aside")), Qt::LeftButton);
    else
        QTest::keyClick(box, how == "return" ? Qt::Key_Return : Qt::Key_Escape);
    say({"answered", box && box->isVisible() ? "open" : "closed"});
}

void describe_table()
{
    for (const auto& [name, score] : classroom::chengji)
        say({"score", utf8(classroom::to_qstring(name)), scores::decimal_form(score)});
    say({"table", "end"});
}

void run_command(const Fields& fields)
{
    const std::string& word = fields.front();
    if (!classroom::window)
        say({"no", "window"});
    else if (word == "award" && fields.size() == 3)
        award(fields[1], fields[2]);
    else if (word == "label")
        say_label();
    else if (word == "close")
        close_lesson();
    else if (word == "box")
        describe_box();
    else if (word == "take" || word == "aside" || word == "return" || word == "escape")
        answer_box(word);
    else if (word == "table")
        describe_table();
    else if (word == "quit")
        classroom::window->close();
    else
        say({"unknown", word});
}

// Standard input, read as it comes: whole lines are run, the end of the
// input closes the window.
class Commands : public QObject {
public:
    explicit Commands(QObject* parent) : QObject(parent), notifier_(STDIN_FILENO, QSocketNotifier::Read, this)
    {
        connect(&notifier_, &QSocketNotifier::activated, this, &Commands::read_some);
    }

private:
    void read_some()
    {
        char buffer[4096];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            return;
        if (n <= 0) {
            notifier_.setEnabled(false);
            if (classroom::window)
                classroom::window->close();
            return;
        }
        pending_.append(buffer, static_cast<std::size_t>(n));
        for (std::size_t end; (end = pending_.find('\n')) != std::string::npos;) {
            const std::string line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            run_command(lesson_protocol::fields_of(line));
        }
    }

    QSocketNotifier notifier_;
    std::string pending_;
};

void start_commands()
{
    new Commands(qApp);
    say({"ready"});
}

// Start-up looks for lost lessons once the window is painted; the commands
// begin once it has looked, a box open by then where there is one.
void build_window()
{
    classroom::build_main_window();
    classroom::after_lost_lessons_looked_for(start_commands);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: lesson_window FOLDER\n";
        return 2;
    }
    if (::chdir(argv[1]) != 0) {
        std::cerr << "cannot work in " << argv[1] << ": " << std::strerror(errno) << '\n';
        return 2;
    }
    return classroom::start_up(build_window);
}

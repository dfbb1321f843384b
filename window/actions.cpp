/*
 * Button handlers for the main window, each running its steps inside run_action, so a thrown
 * failure stops that action at its step and is reported beside the widget given. jiafen reads the
 * typed points, awards them to the name in star, keeps the award on disk and only then shows the
 * new total. save returns to the working folder, saves the lesson and keeps marks before the
 * window closes.
 */
#include "program.h"

#include "action.h"
#include "combined_notice.h"
#include "failures.h"
#include "lesson_keeping.h"
#include "lesson_save.h"
#include "listing.h"
#include "name_text.h"
#include "points_text.h"
#include "relief.h"
#include "roster.h"
#include "working_folder.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace classroom {

namespace {

// A RejectedPoints becomes a RejectedText carrying the quoted text and the raw typed QString, so
// the report and notice name exactly what was typed.
mpz_class points_typed()
{
    const QString typed = entrycd2->text();
    const scores::Name text = to_name(typed);
    try {
        return scores::points_from_text(text);
    } catch (const scores::RejectedPoints& e) {
        throw RejectedText("rejected points text " + scores::quoted_form(text) + ": " + e.what(), typed);
    }
}

} // namespace

void xingyunchoujian()
{
    run_action("xingyunchoujian", anniu1, [] { star = to_qstring(scores::draw_name(mingdan)); });
}

void jiafen()
{
    run_action("jiafen", anniu2, [] {
        // The points are parsed first, so a bad entry ends the action before any award is given or
        // kept.
        const mpz_class points = points_typed();
        const QString typed = star.value();
        const scores::Name name = to_name(typed);
        const QString total = QString::fromStdString(scores::decimal_form(scores::give_points(lesson, name, points)));
        // On disk before the teacher sees the new total.
        keep_award(typed, points, total);
        label4->setText(to_qstring(name) + total);
    });
}

void save()
{
    run_action("save", anniu3, [] {
        // Start-up's folder, or the one put back at its place (a stick): the
        // file there is then another one, and this lesson is added to it.
        return_to_working_folder();
        const scores::LessonSaved saved = scores::save_lesson(lesson, scores::score_file_name, [](const std::string& digest) {
            keep_mark(history::Mark::Kind::saving, digest_text(digest));
        });
        keep_mark(saved.combined ? history::Mark::Kind::combined : history::Mark::Kind::saved,
                  digest_text(lesson.seen.digest));
        // A save that did not combine closes the window at once; a combined one closes it only
        // after the notice names the file it joined.
        if (!saved.combined) {
            window->close();
            return;
        }
        close_after_notice(window, anniu3, combined_words(saved.file));
    });
}

void colorChecked()
{
    run_action("colorChecked", label1, [] { set_relief(label1, color.value()); });
}

} // namespace classroom

#include "program.h"

#include "action.h"
#include "combined_notice.h"
#include "failures.h"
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

#include <string>
#include <utility>

namespace classroom {

namespace {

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

// The window's tables once the file holds this lesson: the points given
// are counted there, and a combined table is the window's own from now on.
bool take_in(scores::LessonSaved& saved)
{
    added_this_lesson = scores::ScoreTable();
    if (!saved.combined)
        return false;
    chengji = std::move(*saved.combined);
    return true;
}

// A save that failed after the file took this lesson is taken in all the
// same, so that the next press saves it again without adding it twice;
// the teacher is told it failed, since it may not be on the disk, and a
// combining it did is told at the save that follows.
scores::LessonSaved saved_lesson()
{
    try {
        return scores::save_lesson(chengji, added_this_lesson, seen_file);
    } catch (scores::UnconfirmedSave& e) {
        if (take_in(e.saved()))
            combined_untold = true;
        throw;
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
        const mpz_class points = points_typed();
        const scores::Name name = to_name(star.value());
        const mpz_class& score = chengji.add_points(name, points);
        added_this_lesson.add_points(name, points);
        label4->setText(to_qstring(name) + QString::fromStdString(scores::decimal_form(score)));
    });
}

void save()
{
    run_action("save", anniu3, [] {
        // Start-up's folder, or the one put back at its place (a stick): the
        // file there is then another one, and this lesson is added to it.
        return_to_working_folder();
        scores::LessonSaved saved = saved_lesson();
        const bool combined_before = std::exchange(combined_untold, false);
        if (!take_in(saved) && !combined_before) {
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

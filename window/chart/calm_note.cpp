/*
 * Builds the centred, wrapping label that stands in a view with no records, in the chart's face
 * and axis colour.
 */
#include "calm_note.h"

#include "chart_colors.h"
#include "chart_font.h"
#include "label_fit.h"

#include <QLabel>

namespace classroom {

namespace {

constexpr int note_size = 24;

} // namespace

QLabel* calm_note(QWidget* parent)
{
    auto* note = new QLabel(no_records_words, parent);
    note->setObjectName(QStringLiteral("calm_note"));
    note->setAlignment(Qt::AlignCenter);
    note->setWordWrap(true);
    // Plain text keeps the words from ever being read as rich text.
    note->setTextFormat(Qt::PlainText);
    note->setFont(sized(chart_font(QFont::Normal), note_size));
    QPalette colors = note->palette();
    colors.setColor(QPalette::WindowText, axis_color);
    note->setPalette(colors);
    return note;
}

} // namespace classroom

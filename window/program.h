#pragma once

// The program's objects, created by start-up in this order and reached by
// the actions under these names.

#include "lesson_save.h"
#include "name.h"
#include "score_table.h"

#include <QProperty>
#include <QString>

#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace classroom {

inline scores::Name mingdan;                 // the roster text
inline std::vector<scores::Name> cqmd;       // the roster
inline scores::Lesson lesson;                // the lesson as "记录" and "关闭" keep it
inline scores::ScoreTable& chengji = lesson.table;  // the score table
inline scores::SeenFile& seen_file = lesson.seen;   // the score file as start-up found it

inline QWidget* window = nullptr;            // the main window
inline QLabel* label1 = nullptr;             // the banner
inline QProperty<QString> color;             // the chosen relief, "" at first
inline QLabel* label2 = nullptr;             // "幸运星"
inline QLabel* label3 = nullptr;             // "奖励分值"
inline QLabel* label4 = nullptr;             // the result label
inline QProperty<QString> star;              // the lucky-star field's text
inline QLineEdit* entrycd1 = nullptr;        // the lucky-star field
inline QLineEdit* entrycd2 = nullptr;        // the points field
inline QPushButton* anniu1 = nullptr;        // "开"
inline QPushButton* anniu2 = nullptr;        // "记录"
inline QPushButton* anniu3 = nullptr;        // "关闭"
inline QPushButton* anniu4 = nullptr;        // "成长看得见"

// The roster text, the roster and the initial score table; no points
// added yet and no score file seen.
void build_roster_and_table();

// The main window and its widgets, each bound to its action.
void build_main_window();

// The actions.
void xingyunchoujian();   // "开": draw a lucky star
void jiafen();            // "记录": record the points
void save();              // "关闭": write the score file, then close
void colorChecked();      // a relief radio button: restyle the banner
void zongcj();            // "成长看得见": the growth chart

} // namespace classroom

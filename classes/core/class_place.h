#pragma once

#include <QByteArray>
#include <QString>

namespace classes {

// Where a teacher's own class lives. Every path follows the desktop's rules
// for this user, read from the environment each time (nothing is cached, so
// that a test may change HOME and the XDG variables).

// The teacher's documents folder, by the rule of `xdg-user-dir DOCUMENTS`,
// which the class packages' launcher uses: XDG_DOCUMENTS_DIR from
// `$XDG_CONFIG_HOME/user-dirs.dirs` (or ~/.config/user-dirs.dirs), else from
// the environment, else the home folder. An account without user-dirs.dirs
// keeps its scores in the home folder, as the launcher does, and not in the
// ~/Documents that QStandardPaths would name.
QString documents_folder();

// The folder of a class's names and settings:
// `$XDG_DATA_HOME/chengzhang/classes/<id>` (XDG_DATA_HOME by default
// ~/.local/share).
QString classes_folder();
QString class_folder(const QString& id);

// The class's menu entry in `$XDG_DATA_HOME/applications`, and its icon in
// the user's icon theme folder.
QString menu_entry_path(const QString& id);
QString icon_path(const QString& id);

// Where a class of this name keeps its score file: `<documents>/成长记录/<name>`.
QString scores_folder_for(const QString& class_name);

// The names the desktop knows a class's window by: the desktop id (menu
// entry and icon name, org.chengzhang.Chengzhang.Own.class_3f2a9b1c) and the
// window class (chengzhang-class-3f2a9b1c), each differing from the
// default program's and from every class package's.
QString desktop_id(const QString& id);
QByteArray window_class(const QString& id);

#ifdef _WIN32
// On Windows the program runs portable (unpacked onto a USB stick, for a
// computer that forgets everything at its next start) when a folder
// "分数" stands beside its .exe: the scores, the classes and their scores
// are kept in it. That folder, or empty where the program is installed.
QString portable_folder();

// The scores folder of the program itself: the portable folder, else
// `<documents>/成长记录`.
QString own_scores_folder();
#endif

// Whether `id` has the form of a class's id: lower-case ASCII letters,
// digits and "-", beginning with a letter or digit.
bool is_class_id(const QString& id);

} // namespace classes

#include "own_folder.h"

#include "class_error.h"
#include "class_place.h"
#include "user_files.h"
#include "working_folder.h"

#include <QFileInfo>

#include <cerrno>

namespace classroom {

void enter_own_folder()
{
    const QString folder = classes::own_scores_folder();
    if (!QFileInfo(folder).isDir()) {
        const QString above = QFileInfo(folder).path();
        if (!QFileInfo(above).isDir())
            throw UnusableFolder(folder, ENOENT);
        try {
            classes::make_folders(folder);
        } catch (const classes::ClassError&) {
            throw UnusableFolder(folder, EACCES);
        }
    }
    enter_working_folder(folder);
}

} // namespace classroom

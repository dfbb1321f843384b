// Writes a term of lesson records for the figures. Run as
//   make_history FOLDER [LESSONS [AWARDS]]
// FOLDER is the scores folder; the records go into its 历史记录.
#include "record_folder.h"
#include "term_records.h"

#include <QCoreApplication>
#include <QDir>
#include <QString>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fputs("usage: make_history FOLDER [LESSONS [AWARDS]]\n", stderr);
        return 2;
    }
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).filePath(history::record_folder_name);
    write_term(folder, argc > 2 ? std::atoi(argv[2]) : 200, argc > 3 ? std::atoi(argv[3]) : 40);
    return 0;
}

// The build's first step: a class's names file in, the roster pieces and
// the banner's school name out as C++ source; the faults of the file, each
// "FILE:LINE: cause", on standard error and a failure status otherwise.
#include "names_text.h"
#include "roster_pieces.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <cstdio>

using namespace roster_generation;
using names::class_fault;
using names::school_fault;

namespace {

struct Options {
    QString names;
    QString output;
    QString school = QStringLiteral("Vorlanth");
    QString class_name;
    bool class_given = false;
    bool keep_order = false;
};

void say(FILE* stream, const QString& line)
{
    std::fputs((line + u'\n').toUtf8().constData(), stream);
}

// Arguments come from the build as UTF-8, whatever the locale.
bool parse(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray option = argv[i];
        const bool has_value = i + 1 < argc;
        if (option == "--keep-order")
            options.keep_order = true;
        else if (option == "--names" && has_value)
            options.names = QString::fromUtf8(argv[++i]);
        else if (option == "--output" && has_value)
            options.output = QString::fromUtf8(argv[++i]);
        else if (option == "--school" && has_value)
            options.school = QString::fromUtf8(argv[++i]);
        else if (option == "--class" && has_value) {
            options.class_name = QString::fromUtf8(argv[++i]);
            options.class_given = true;
        } else
            return false;
    }
    return !options.names.isEmpty() && !options.output.isEmpty();
}

QStringList option_faults(const Options& options)
{
    QStringList faults;
    if (const QString fault = school_fault(options.school); !fault.isEmpty())
        faults << fault;
    if (options.class_given)
        if (const QString fault = class_fault(options.class_name); !fault.isEmpty())
            faults << fault;
    return faults;
}

// Rewritten only when it changes, so that the same names rebuild nothing.
bool write_if_changed(const QString& path, const QByteArray& content)
{
    QFile old(path);
    if (old.open(QIODevice::ReadOnly) && old.readAll() == content)
        return true;
    old.close();
    QFile out(path);
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(content) == content.size() && out.flush())
        return true;
    say(stderr, path + QStringLiteral(": 无法写入：") + out.errorString());
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parse(argc, argv, options)) {
        say(stderr, QStringLiteral("usage: roster_generator --names FILE --output FILE.cpp "
                                   "[--school NAME] [--class NAME] [--keep-order]"));
        return 2;
    }
    const names::NamesRead read = names::read_names_text_file(options.names, options.keep_order);
    const QStringList faults = option_faults(options) + read.faults;
    for (const QString& fault : faults)
        say(stderr, fault);
    if (!faults.isEmpty())
        return 1;
    for (const QString& note : read.notes)
        say(stdout, note);
    return write_if_changed(options.output, roster_source(roster_pieces(read.names), options.school)) ? 0 : 1;
}

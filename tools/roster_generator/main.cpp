// The build's first step: a class's names file in, the roster pieces and
// the banner's school name out as C++ source; the faults of the file, each
// "FILE:LINE: cause", on standard error and a failure status otherwise.
#include "names_text.h"
#include "program_arguments.h"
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

// Arguments come from the build as UTF-8, whatever the locale; on Windows
// from the wide command line, which keeps every character of a path.
QStringList argument_texts(int argc, char** argv)
{
    QStringList texts;
    for (const std::string& argument : platform::utf8_arguments(argc, argv))
        texts << QString::fromStdString(argument);
    return texts;
}

bool parse(const QStringList& arguments, Options& options)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& option = arguments[i];
        const bool has_value = i + 1 < arguments.size();
        if (option == u"--keep-order")
            options.keep_order = true;
        else if (option == u"--names" && has_value)
            options.names = arguments[++i];
        else if (option == u"--output" && has_value)
            options.output = arguments[++i];
        else if (option == u"--school" && has_value)
            options.school = arguments[++i];
        else if (option == u"--class" && has_value) {
            options.class_name = arguments[++i];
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
    if (!parse(argument_texts(argc, argv), options)) {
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

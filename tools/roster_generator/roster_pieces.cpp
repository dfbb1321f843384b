#include "roster_pieces.h"

#include <QByteArray>

namespace roster_generation {

std::array<QString, 4> roster_pieces(const QStringList& names)
{
    std::array<QString, 4> pieces;
    const qsizetype size = names.size() / 4;
    const qsizetype extra = names.size() % 4;
    qsizetype next = 0;
    for (qsizetype i = 0; i < 4; ++i) {
        const qsizetype count = size + (i < extra ? 1 : 0);
        const QStringList piece = names.mid(next, count);
        next += count;
        pieces[std::size_t(i)] = piece.isEmpty() ? QStringLiteral(" ") : u' ' + piece.join(u' ') + u' ';
    }
    return pieces;
}

namespace {

bool plain(uint c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ';
}

// A U"" literal: every character that is not a letter, digit or blank as
// its universal character name, so that no name can end the literal.
QByteArray u32_literal(const QString& text)
{
    QByteArray out = "U\"";
    for (uint c : text.toUcs4())
        out += plain(c) ? QByteArray(1, char(c)) : "\\U" + QByteArray::number(c, 16).rightJustified(8, '0');
    return out + '"';
}

// A "" literal of UTF-8: bytes other than letters, digits and blanks in
// octal, which never runs into the next byte.
QByteArray utf8_literal(const QString& text)
{
    QByteArray out = "\"";
    for (char byte : text.toUtf8()) {
        const auto b = static_cast<unsigned char>(byte);
        out += plain(b) ? QByteArray(1, byte) : "\\" + QByteArray::number(b, 8).rightJustified(3, '0');
    }
    return out + '"';
}

} // namespace

QByteArray roster_source(const std::array<QString, 4>& pieces, const QString& school)
{
    QByteArray out = "// Written by the build from the names file; edit the names file instead.\n"
                     "#include \"roster.h\"\n\n"
                     "namespace scores {\n\n";
    for (std::size_t i = 0; i < pieces.size(); ++i)
        out += "const std::u32string_view m" + QByteArray::number(qulonglong(i + 1)) + " = " + u32_literal(pieces[i]) + ";\n";
    out += "\nconst char school[] = " + utf8_literal(school) + ";\n\n"
           "} // namespace scores\n";
    return out;
}

} // namespace roster_generation

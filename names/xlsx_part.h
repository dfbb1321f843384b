#pragma once

#include <QString>
#include <QXmlStreamReader>

#include <zip.h>

namespace names {

// A libzip error code in the teacher's words.
QString zip_words(int code);

// One XML part of a zip archive read as a stream of tokens, a chunk at a
// time: at most `most` uncompressed bytes (as the archive says and as
// counted), elements nested at most 64 deep, no document type.
class XlsxPart {
public:
    XlsxPart(zip_t* archive, const QString& name, qint64 most);
    ~XlsxPart();
    XlsxPart(const XlsxPart&) = delete;
    XlsxPart& operator=(const XlsxPart&) = delete;

    // Whether the archive has the part at all.
    bool exists() const { return exists_; }

    // The next token; false at the document's end or on a fault.
    bool next();
    const QXmlStreamReader& xml() const { return xml_; }
    bool at_start(QStringView name) const { return xml_.isStartElement() && xml_.name() == name; }
    bool at_end(QStringView name) const { return xml_.isEndElement() && xml_.name() == name; }

    // Why the part could not be read, in Chinese; empty when it could.
    const QString& fault() const { return fault_; }

private:
    bool feed();
    void fail(const QString& cause);

    zip_file_t* file_ = nullptr;
    QString name_;
    qint64 most_;
    qint64 read_ = 0;
    int depth_ = 0;
    bool exists_ = false;
    QXmlStreamReader xml_;
    QString fault_;
};

} // namespace names

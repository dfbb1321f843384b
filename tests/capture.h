/*
 * Points a descriptor at an unnamed temporary file while the object lives and returns what was
 * written as UTF-8 text; text() and the destructor first put the saved descriptor back, once only.
 */
#pragma once

#include <QFile>
#include <QString>

#include <cstdio>
#include <unistd.h>

// What the program writes to a descriptor (standard output or error) while
// this lives.
class OutputCapture {
public:
    explicit OutputCapture(int fd) : fd_(fd), saved_(::dup(fd)), stream_(std::tmpfile())
    {
        // Flushing every C stream first keeps output buffered earlier out of the capture.
        std::fflush(nullptr);
        ::dup2(::fileno(stream_), fd_);
    }
    ~OutputCapture()
    {
        restore();
        std::fclose(stream_);
    }
    OutputCapture(const OutputCapture&) = delete;
    OutputCapture& operator=(const OutputCapture&) = delete;

    QString text()
    {
        restore();
        QFile file;
        file.open(::fileno(stream_), QIODevice::ReadOnly);
        // The writes left the shared offset at the end, so reading starts from zero.
        file.seek(0);
        return QString::fromUtf8(file.readAll());
    }

private:
    void restore()
    {
        if (saved_ >= 0) {
            ::dup2(saved_, fd_);
            ::close(saved_);
            saved_ = -1;
        }
    }

    int fd_;
    int saved_;
    std::FILE* stream_;
};

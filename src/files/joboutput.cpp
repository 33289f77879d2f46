#include "files/joboutput.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <sys/stat.h>

#include <cstdio>

namespace tireon::files {

OutputKind outputKind(const QString &path)
{
    if (path == QLatin1String("-"))
        return OutputKind::StandardOutput;
    struct stat status;
    // stat follows links: a link is judged by what it points to, a dangling one counts as absent.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return OutputKind::Absent;
    if (S_ISREG(status.st_mode))
        return OutputKind::RegularFile;
    if (S_ISDIR(status.st_mode))
        return OutputKind::Directory;
    return OutputKind::Special;
}

bool sameFile(const QString &a, const QString &b)
{
    struct stat first;
    struct stat second;
    return ::stat(QFile::encodeName(a).constData(), &first) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

JobOutput::JobOutput(const QString &path, ExistingOutput existing) : path_(path), existing_(existing) {}

JobOutput::~JobOutput()
{
    if (saved_)
        saved_->cancelWriting();
}

JobStatus JobOutput::open()
{
    switch (outputKind(path_)) {
    case OutputKind::Directory:
        return JobStatus::OutputIsDirectory;
    case OutputKind::RegularFile:
        if (existing_ == ExistingOutput::Refuse)
            return JobStatus::OutputExists;
        [[fallthrough]];
    case OutputKind::Absent:
        saved_ = std::make_unique<QSaveFile>(path_);
        return saved_->open(QIODevice::WriteOnly | QIODevice::Unbuffered) ? JobStatus::Done : JobStatus::WriteError;
    case OutputKind::Special:
        direct_ = std::make_unique<QFile>(path_);
        return direct_->open(QIODevice::WriteOnly | QIODevice::Unbuffered) ? JobStatus::Done : JobStatus::WriteError;
    case OutputKind::StandardOutput:
        standardOutput_ = true;
        direct_ = std::make_unique<QFile>();
        return direct_->open(stdout, QIODevice::WriteOnly | QIODevice::Unbuffered) ? JobStatus::Done
                                                                                   : JobStatus::WriteError;
    }
    return JobStatus::WriteError;
}

QIODevice *JobOutput::device() const
{
    if (saved_)
        return saved_.get();
    return direct_.get();
}

JobStatus JobOutput::settle(JobStatus status)
{
    if (saved_) {
        if (status != JobStatus::Done) {
            saved_->cancelWriting();
            saved_.reset();
            return status;
        }
        const bool committed = saved_->commit();
        saved_.reset();
        return committed ? JobStatus::Done : JobStatus::WriteError;
    }
    if (!direct_)
        return status;
    // Standard output stays open for the program; its stream is flushed and checked here.
    bool written = direct_->flush();
    if (standardOutput_)
        written = std::fflush(stdout) == 0 && !std::ferror(stdout) && written;
    else
        direct_->close();
    written = written && direct_->error() == QFileDevice::NoError;
    direct_.reset();
    return status == JobStatus::Done && !written ? JobStatus::WriteError : status;
}

} // namespace tireon::files

#include "data/OutputFile.h"

#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <unistd.h>

OutputFile::OutputFile(QString path) : m_path(std::move(path)) {}

OutputFile::~OutputFile()
{
    discard();
}

QString OutputFile::partPath() const
{
    return m_part ? m_part->fileName() : QString();
}

Status OutputFile::failure(const QString &reason)
{
    discard();
    return Status::failure(m_path + QStringLiteral(" yazılamadı: ") + reason);
}

Status OutputFile::open()
{
    discard();
    const QFileInfo info(m_path);
    if (info.fileName().isEmpty())
        return Status::failure(QStringLiteral("Dosya adı boş"));
    // A name of its own for each run, so two runs to one file do not write into each other.
    auto part = std::make_unique<QTemporaryFile>(m_path + QStringLiteral(".XXXXXX.part"));
    part->setAutoRemove(false);
    if (!part->open())
        return failure(part->errorString());
    const QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner;
    QFile::Permissions permissions = owner | QFile::ReadGroup | QFile::ReadOther;
    if (info.exists())
        permissions = QFile::permissions(m_path);
    part->setPermissions(m_ownerOnly ? owner : permissions);
    m_part = std::move(part);
    return {};
}

Status OutputFile::commit()
{
    if (!m_part)
        return Status::failure(m_path + QStringLiteral(" yazılamadı: dosya açılmadı"));
    if (!m_part->flush() || m_part->error() != QFileDevice::NoError)
        return failure(m_part->errorString());
    // After a power cut the new name must not point at blocks that never reached the disk.
    // The file is opened again, as a library may have written it by name.
    const QString part = m_part->fileName();
    m_part->close();
    {
        QFile written(part);
        if (!written.open(QIODevice::ReadOnly) || ::fsync(written.handle()) != 0)
            return failure(QString::fromLocal8Bit(std::strerror(errno)));
    }
    // rename() replaces the old file in one step, which QFile::rename does not.
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(m_path).constData())
        != 0)
        return failure(QString::fromLocal8Bit(std::strerror(errno)));
    m_part.reset();
    return {};
}

void OutputFile::discard()
{
    if (!m_part)
        return;
    const QString part = m_part->fileName();
    m_part->close();
    m_part.reset();
    QFile::remove(part);
}

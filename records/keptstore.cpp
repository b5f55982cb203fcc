// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/keptstore.h"

#include "core/errors.h"
#include "core/textnumber.h"
#include "records/foldernames.h"
#include "records/journal.h"
#include "records/recordfolder.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <cerrno>

namespace records {

namespace {

QString keptName(const QString &intended)
{
    return keptPrefix
            + QString::fromLatin1(QCryptographicHash::hash(QFile::encodeName(intended),
                                                           QCryptographicHash::Sha256)
                                          .toHex()
                                          .left(16))
            + keptSuffix;
}

bool keepsFor(const RecordFolder &folder, const FolderHandle *open)
{
    const QString own = folder.ownFolder();
    const QString meant = folder.intendedPath();
    if (meant.isEmpty() || own.isEmpty() || QDir::cleanPath(own) == QDir::cleanPath(meant))
        return false;
    if (folder.origin() == RecordFolder::Origin::System)
        return true;
    if (open)
        return open->shared();
    try {
        return FolderHandle(folder.path()).shared();
    } catch (const QuizError &) {
        return false;
    }
}

} // namespace

KeptStore::KeptStore(const RecordFolder &folder, const FolderHandle *open)
    : m_own(folder.ownFolder()), m_name(keptName(folder.intendedPath())),
      m_keeps(keepsFor(folder, open))
{
}

KeptStore::~KeptStore() = default;

const FolderHandle *KeptStore::own() const
{
    if (!m_folder) {
        QString why;
        m_folder = FolderHandle::open(m_own, &why);
    }
    return m_folder.get();
}

std::optional<std::pair<QByteArray, QByteArray>> KeptStore::read() const
{
    struct stat st;
    const FolderHandle *folder = m_keeps ? own() : nullptr;
    if (!folder || !folder->look(m_name, &st))
        return std::nullopt;
    try {
        return parseJournal(folder->readHead(m_name, 4 * maxReadBytes));
    } catch (const QuizError &) {
        return std::nullopt;
    }
}

void KeptStore::keep(const QByteArray &record, const QByteArray &holder) const
{
    errno = 0;
    if (!QDir().mkpath(m_own))
        throw QuizError(QCoreApplication::translate("RecordStore",
                                                    "Impossibile creare la cartella «%1»: %2")
                                .arg(QDir::toNativeSeparators(m_own), qt_error_string(errno)));
    if (!m_folder)
        m_folder = std::make_unique<FolderHandle>(m_own);
    // A higher pair kept earlier stays.
    if (const auto kept = read(); kept
        && !(textnumber::leadingNumberValue(QString::fromLocal8Bit(record))
             > textnumber::leadingNumberValue(QString::fromLocal8Bit(kept->first))))
        return;
    m_folder->writeNew(freshName(m_name), journalText(record, holder), QString());
    m_folder->rename(freshName(m_name), m_name);
    m_folder->sync();
}

void KeptStore::drop() const noexcept
{
    try {
        if (const FolderHandle *folder = own())
            folder->remove(m_name);
    } catch (const QuizError &) {
    }
}

} // namespace records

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
#include <QRandomGenerator>
#include <cerrno>

namespace records {

namespace {

// The stem of the names of a folder's kept stores: the prefix and a digest
// of the folder's path.
QString keptStem(const QString &intended)
{
    // Hashing gives a part of fixed length with no slash in it, however long the path: the first
    // 16 hex digits, which are 64 of the digest's 256 bits. The path is hashed exactly as given,
    // so a pair is found again only under the same spelling.
    return keptPrefix
            + QString::fromLatin1(QCryptographicHash::hash(QFile::encodeName(intended),
                                                           QCryptographicHash::Sha256)
                                          .toHex()
                                          .left(16));
}

double scoreOf(const QByteArray &recordLine)
{
    // Scores are compared as numbers, not as text: a line holding 9 is below one holding 10.
    return textnumber::leadingNumberValue(QString::fromLocal8Bit(recordLine));
}

bool keepsFor(const RecordFolder &folder, const FolderHandle *open)
{
    const QString own = folder.ownFolder();
    const QString meant = folder.intendedPath();
    // cleanPath works on the text alone: a doubled or trailing slash makes no difference here, but
    // a symbolic link is not followed.
    if (meant.isEmpty() || own.isEmpty() || QDir::cleanPath(own) == QDir::cleanPath(meant))
        return false;
    if (folder.origin() == RecordFolder::Origin::System)
        return true;
    if (open)
        return open->shared();
    try {
        return FolderHandle(folder.path()).shared();
    } catch (const QuizError &) {
        // A folder that cannot be opened is not known to be shared, so nothing is kept for it.
        return false;
    }
}

} // namespace

KeptStore::KeptStore(const RecordFolder &folder, const FolderHandle *open)
    : m_own(folder.ownFolder()), m_stem(keptStem(folder.intendedPath())),
      m_keeps(keepsFor(folder, open))
{
}

KeptStore::~KeptStore() = default;

const FolderHandle *KeptStore::own() const
{
    // On failure m_folder stays empty, so the caller gets null and the next call tries again.
    if (!m_folder) {
        QString why;
        m_folder = FolderHandle::open(m_own, &why);
    }
    return m_folder.get();
}

QList<KeptStore::Kept> KeptStore::all() const
{
    QList<Kept> kept;
    const FolderHandle *folder = m_keeps ? own() : nullptr;
    if (!folder)
        return kept;
    for (const QString &name : folder->namesStartingWith(m_stem + u'.')) {
        if (!name.endsWith(keptSuffix))
            continue; // another game's, being written
        try {
            // The bound, 16384 bytes, leaves room for two lines of 4096 and the journal's framing.
            // A file that cannot be read or parsed is skipped, so that it does not hide the other
            // pairs.
            if (const auto pair = parseJournal(folder->readHead(name, 4 * maxReadBytes)))
                kept << Kept{name, *pair};
        } catch (const QuizError &) {
        }
    }
    return kept;
}

std::optional<std::pair<QByteArray, QByteArray>> KeptStore::read() const
{
    std::optional<std::pair<QByteArray, QByteArray>> best;
    for (const Kept &kept : all())
        if (!best || scoreOf(kept.pair.first) > scoreOf(best->first))
            best = kept.pair;
    return best;
}

// Ask keeps() first: when it is false, read() finds nothing and the pair would be written without
// being compared.
void KeptStore::keep(const QByteArray &record, const QByteArray &holder) const
{
    // Cleared so that a failure that sets no errno is not reported with an older error.
    errno = 0;
    if (!QDir().mkpath(m_own))
        throw QuizError(QCoreApplication::translate("RecordStore",
                                                    "Impossibile creare la cartella «%1»: %2")
                                .arg(QDir::toNativeSeparators(m_own), qt_error_string(errno)));
    // Unlike own(), which gives null, this throws, so the caller learns why the pair cannot be
    // kept.
    if (!m_folder)
        m_folder = std::make_unique<FolderHandle>(m_own);
    // A higher pair kept earlier stays.
    if (const auto kept = read(); kept && !(scoreOf(record) > scoreOf(kept->first)))
        return;
    // A name of this game's own: another game of the player's may be keeping
    // its pair at this moment, and the higher of the two must stay.
    const QString name = m_stem + u'.'
            + QString::number(QRandomGenerator::system()->generate64(), 16) + keptSuffix;
    m_folder->writeNew(freshName(name), journalText(record, holder), QString());
    try {
        // Only the final name ends in the suffix all() looks for, so other games never read a
        // half-written pair.
        m_folder->rename(freshName(name), name);
    } catch (const QuizError &) {
        m_folder->discard(freshName(name));
        throw;
    }
    m_folder->sync();
}

void KeptStore::drop(const QByteArray &upTo) const noexcept
{
    // With upTo at 15, pairs of 12 and 15 go and one of 18 stays. m_folder is set whenever the
    // list has an entry, because all() opened it to fill the list.
    for (const Kept &kept : all())
        if (!(scoreOf(kept.pair.first) > scoreOf(upTo)))
            m_folder->discard(kept.name);
}

} // namespace records

// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "records/folderhandle.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <utility>

namespace records {

class RecordFolder;

// A class folder's store that cannot finish now, kept in the player's own
// data folder until a later start or store finishes it, while it still
// beats the record in play: one file per record folder, in the journal's
// form. Each game keeps its pair under a name of its own, so that two games
// of the player's kept at once both stay until the higher is stored. The
// player's own folder is opened once, when first needed.
class KeptStore
{
public:
    // For the stores of `folder`; `open`, the folder already open, if it is.
    explicit KeptStore(const RecordFolder &folder, const FolderHandle *open = nullptr);
    ~KeptStore();
    KeptStore(const KeptStore &) = delete;
    KeptStore &operator=(const KeptStore &) = delete;

    // Whether a store there is kept when it cannot finish: a folder others
    // write, or the administrator's; never the player's own.
    bool keeps() const { return m_keeps; }
    // The player's own folder, where it waits.
    const QString &where() const { return m_own; }

    // The highest pair kept.
    std::optional<std::pair<QByteArray, QByteArray>> read() const;
    // Kept unless a pair at least as high is kept already. Throws QuizError
    // when not even the player's own folder can keep it.
    void keep(const QByteArray &record, const QByteArray &holder) const;
    // Every pair kept up to this record line goes: it is stored, beaten, or
    // in the folder's journal. One that cannot go is kept one more time, and
    // a later store finds it beaten; a higher one, kept meanwhile by another
    // game, stays.
    void drop(const QByteArray &upTo) const noexcept;

private:
    struct Kept
    {
        QString name;
        std::pair<QByteArray, QByteArray> pair;
    };
    QList<Kept> all() const;
    const FolderHandle *own() const;

    QString m_own;
    QString m_stem;
    bool m_keeps = false;
    mutable std::unique_ptr<FolderHandle> m_folder;
};

} // namespace records

// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "records/recordview.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QTime>
#include <QTimer>
#include <functional>
#include <memory>

namespace records {

// Every class's record, read again and again for a window that stays open.
// Each read runs on a thread of its own, so that a share that hangs (an
// NFS server gone, a slow disk) holds back only its own row and never the
// thread the watch lives on; a row whose read is still out says what it
// waits for. Results come back on the watch's thread, as signals; a row
// that reads as it did before says nothing.
class RecordWatch : public QObject
{
    Q_OBJECT

public:
    using Lister = std::function<ClassPlaces()>;
    using Reader = std::function<ClassRecord(const ClassPlace &)>;

    // The real folders: the classes named (all with none), as --records.
    RecordWatch(const LocateInputs &inputs, const QStringList &classes, QObject *parent = nullptr);
    // Given ways to list and read, for the tests.
    RecordWatch(Lister list, Reader read, QObject *parent = nullptr);
    ~RecordWatch() override;

    // How often everything is read again while the watch runs.
    static constexpr int defaultPeriodMs = 2000;
    // A read still out after this long makes its row wait.
    static constexpr int defaultSlowAfterMs = 1000;

    // Reads now, then every periodMs (0: only when asked); a read still out
    // after slowAfterMs makes its row wait (0: only markSlowReads does).
    void start(int periodMs = defaultPeriodMs, int slowAfterMs = defaultSlowAfterMs);
    int periodMs() const;
    // Reads the list of classes and every row that is not still being read.
    void refresh();
    // Every read still out turns its row to Waiting, saying since when.
    void markSlowReads();

    // The rows as shown: the last read, or the wait for one.
    const QList<ClassRecord> &rows() const { return m_shown; }
    // Why no class could be listed; empty when some could.
    const QString &problem() const { return m_problem; }
    // What the list of classes waits for; empty unless it is slow.
    const QString &listWaiting() const { return m_listWaiting; }
    // Whether any read (list or row) is still out.
    bool reading() const;
    // How many rows' reads are out.
    int readsOut() const;
    // Whether the first list of classes has come back.
    bool listed() const { return m_listed; }

Q_SIGNALS:
    // The classes changed: rows() is another list now.
    void rowsReset();
    // One row shows something else now.
    void rowChanged(int row);
    // problem() or listWaiting() changed.
    void problemChanged();
    // A round of reads came back (every row read, or waiting).
    void roundDone();

private:
    struct Channel;
    struct Row
    {
        ClassPlace place;
        ClassRecord read; // the last one that came back
        bool everRead = false;
        bool reading = false;
        bool slow = false; // reading for longer than slowAfterMs
        QTime readingSince;
    };

    template<typename Job, typename Done>
    bool aside(Job job, Done done);

    void readRow(int index);
    void listed(const ClassPlaces &places, quint64 round);
    void rowRead(const ClassPlace &place, const ClassRecord &record);
    ClassRecord shownOf(const Row &row, bool slow) const;
    void show(int index, const ClassRecord &record);
    void showAll();
    void checkRoundDone();

    Lister m_list;
    Reader m_read;
    std::shared_ptr<Channel> m_channel;
    QTimer m_timer;
    QTimer m_slowTimer;
    QList<Row> m_rows;
    QList<ClassRecord> m_shown;
    QString m_problem;
    QString m_listWaiting;
    bool m_listing = false;
    bool m_listed = false;
    bool m_resetPending = false; // new rows not shown until each is read or slow
    QTime m_listingSince;
    int m_slowAfterMs = defaultSlowAfterMs;
    quint64 m_round = 0;
};

} // namespace records

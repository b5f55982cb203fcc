// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/recordwatch.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <algorithm>
#include <mutex>
#include <system_error>
#include <thread>

namespace records {

// The watch as its threads see it: gone once it is destroyed. A thread
// posts its result under the mutex, so the watch cannot go in between.
struct RecordWatch::Channel
{
    std::mutex mutex;
    // Read and cleared only under the mutex. The threads share ownership of the channel, so this
    // can still be tested after the watch itself is gone.
    RecordWatch *watch = nullptr;
};

namespace {

using State = ClassRecord::State;

// Compares all the fields of ClassRecord. A field added there must be added here too, or a change
// in it alone would never reach the window.
bool sameRow(const ClassRecord &a, const ClassRecord &b)
{
    return a.className == b.className && a.record == b.record && a.holder == b.holder
            && a.storedAt == b.storedAt && a.state == b.state && a.path == b.path
            && a.note == b.note;
}

// This is what identifies a row when lists are compared and when results come back: the same class
// on another expected disk counts as a different place.
bool samePlace(const ClassPlace &a, const ClassPlace &b)
{
    return a.className == b.className && a.path == b.path && a.expectedDisk == b.expectedDisk;
}

QString clockText(const QTime &time)
{
    return time.toString(QStringLiteral("HH:mm:ss"));
}

ClassRecord unreadable(const ClassPlace &place, const QString &why)
{
    return ClassRecord{place.className, {}, {}, {}, State::Unreadable, place.path, why};
}

} // namespace

// The lambda holds copies of the inputs and class names, because it runs on another thread and may
// outlast the watch.
RecordWatch::RecordWatch(const LocateInputs &inputs, const QStringList &classes, QObject *parent)
    : RecordWatch([inputs, classes] { return listClassPlaces(inputs, classes); }, readClassRecord,
                  parent)
{
}

RecordWatch::RecordWatch(Lister list, Reader read, QObject *parent)
    : QObject(parent), m_list(std::move(list)), m_read(std::move(read)),
      m_channel(std::make_shared<Channel>())
{
    m_channel->watch = this;
    connect(&m_timer, &QTimer::timeout, this, &RecordWatch::refresh);
    m_slowTimer.setSingleShot(true);
    connect(&m_slowTimer, &QTimer::timeout, this, &RecordWatch::markSlowReads);
}

RecordWatch::~RecordWatch()
{
    // Waits for a thread that is just posting its result, not for one still reading. Results
    // already queued are dropped with the QObject, so their callbacks never run on a destroyed
    // watch.
    const std::lock_guard lock(m_channel->mutex);
    m_channel->watch = nullptr;
}

// A thread of its own for one read: one that never comes back (a hung
// share) holds nothing but itself. False when no thread could be had.
template<typename Job, typename Done>
bool RecordWatch::aside(Job job, Done done)
{
    try {
        // The job runs before the mutex is taken, so a hung read cannot block the destructor. It
        // must not throw, since an exception leaving a thread ends the program. The callback may
        // use the watch freely, as it is queued to the watch's own thread.
        std::thread([channel = m_channel, job = std::move(job), done = std::move(done)]() mutable {
            auto result = job();
            const std::lock_guard lock(channel->mutex);
            if (channel->watch)
                QMetaObject::invokeMethod(
                        channel->watch,
                        [done = std::move(done), result = std::move(result)]() { done(result); },
                        Qt::QueuedConnection);
        }).detach();
        return true;
    } catch (const std::system_error &) {
        return false;
    }
}

void RecordWatch::start(int periodMs, int slowAfterMs)
{
    m_slowAfterMs = slowAfterMs;
    m_slowTimer.stop();
    m_timer.stop();
    if (periodMs > 0)
        m_timer.start(periodMs);
    refresh();
}

int RecordWatch::periodMs() const
{
    return m_timer.isActive() ? m_timer.interval() : 0;
}

void RecordWatch::refresh()
{
    // A list still out is not asked for again, so a hung share ties up one listing thread instead
    // of one more at each period.
    if (!m_listing) {
        const quint64 round = ++m_round;
        m_listing = true;
        m_listingSince = QTime::currentTime();
        const bool started = aside(
                [list = m_list]() {
                    try {
                        return list();
                    } catch (...) {
                        ClassPlaces none;
                        none.problem = QCoreApplication::translate(
                                "RecordWatch", "Non riesco a leggere l'elenco delle classi.");
                        return none;
                    }
                },
                [this, round](const ClassPlaces &places) { listed(places, round); });
        // Without a thread no callback will come, so the failure is delivered directly as an empty
        // list with a problem, and the next refresh can ask again.
        if (!started) {
            m_listing = false;
            ClassPlaces none;
            none.problem = QCoreApplication::translate(
                    "RecordWatch", "Non riesco a leggere l'elenco delle classi ora: riprovo.");
            listed(none, round);
        }
    }
    // Known rows are read at once, without waiting for the new list. On the first refresh there
    // are none, and listed() starts their reads instead.
    for (int i = 0; i < m_rows.size(); ++i)
        if (!m_rows[i].reading)
            readRow(i);
    // Each refresh restarts this one countdown. With the defaults, reads begun at 0 ms are marked
    // slow at 1000 ms, ahead of the next refresh at 2000 ms.
    if (m_slowAfterMs > 0)
        m_slowTimer.start(m_slowAfterMs);
}

void RecordWatch::readRow(int index)
{
    Row &row = m_rows[index];
    row.reading = true;
    row.slow = false;
    row.readingSince = QTime::currentTime();
    // The result is matched by this copy and not by index, because the rows may be replaced or
    // reordered while the read is out.
    const ClassPlace place = row.place;
    const bool started = aside(
            [read = m_read, place]() {
                try {
                    return read(place);
                } catch (...) {
                    return unreadable(
                            place,
                            QCoreApplication::translate("RecordWatch", "lettura non riuscita"));
                }
            },
            [this, place](const ClassRecord &record) { rowRead(place, record); });
    if (!started)
        rowRead(place,
                unreadable(
                        place,
                        QCoreApplication::translate("RecordWatch", "non riesco a leggerla ora")));
}

void RecordWatch::listed(const ClassPlaces &places, quint64 round)
{
    if (round == m_round)
        m_listing = false;
    m_listed = true;
    // Places are compared pair by pair, so the same classes in another order also count as a new
    // list.
    bool same = places.places.size() == m_rows.size();
    for (int i = 0; same && i < m_rows.size(); ++i)
        same = samePlace(places.places[i], m_rows[i].place);
    if (!same) {
        // A class kept keeps its last read and any read still out.
        QList<Row> rows;
        for (const ClassPlace &place : places.places) {
            Row row{place, {}, false, false, false, {}};
            for (const Row &old : std::as_const(m_rows))
                if (samePlace(old.place, place))
                    row = old;
            rows << row;
        }
        m_rows = rows;
        // From here until showAll(), m_shown still holds the old list and its indexes need not
        // match m_rows. That is why show() is not called while a reset is pending.
        m_resetPending = true;
        for (int i = 0; i < m_rows.size(); ++i)
            if (!m_rows[i].reading && !m_rows[i].everRead)
                readRow(i);
    }
    // A waiting text must be cleared and announced even when the problem itself has not changed.
    if (m_problem != places.problem || !m_listWaiting.isEmpty()) {
        m_problem = places.problem;
        m_listWaiting.clear();
        Q_EMIT problemChanged();
    }
    checkRoundDone();
}

void RecordWatch::rowRead(const ClassPlace &place, const ClassRecord &record)
{
    // A result whose place is no longer listed matches no row and is dropped.
    for (int i = 0; i < m_rows.size(); ++i) {
        Row &row = m_rows[i];
        if (!samePlace(row.place, place))
            continue;
        row.reading = false;
        row.slow = false;
        row.read = record;
        row.everRead = true;
        if (!m_resetPending)
            show(i, shownOf(row, false));
        break;
    }
    checkRoundDone();
}

void RecordWatch::markSlowReads()
{
    for (int i = 0; i < m_rows.size(); ++i) {
        Row &row = m_rows[i];
        if (!row.reading || row.slow)
            continue;
        row.slow = true;
        if (!m_resetPending)
            show(i, shownOf(row, true));
    }
    // The waiting text doubles as the mark that the list is slow, so it is set and announced once
    // for each slow list.
    if (m_listing && m_listWaiting.isEmpty()) {
        m_listWaiting = QCoreApplication::translate(
                                "RecordWatch",
                                "Aspetto l'elenco delle classi dalle %1: il disco non risponde.")
                                .arg(clockText(m_listingSince));
        Q_EMIT problemChanged();
    }
    checkRoundDone();
}

// A slow row that was read before keeps its record and holder but turns to Waiting, so its read()
// gives false. One never read has only its class name, path and note.
ClassRecord RecordWatch::shownOf(const Row &row, bool slow) const
{
    if (!slow && row.everRead)
        return row.read;
    ClassRecord shown = row.everRead
            ? row.read
            : ClassRecord{row.place.className, {}, {}, {}, State::Waiting, row.place.path, {}};
    shown.state = State::Waiting;
    shown.note = row.everRead
            ? QCoreApplication::translate(
                      "RecordWatch",
                      "aspetto che il disco risponda, dalle %1; record e campione letti prima")
                      .arg(clockText(row.readingSince))
            : QCoreApplication::translate("RecordWatch", "aspetto che il disco risponda, dalle %1")
                      .arg(clockText(row.readingSince));
    return shown;
}

// Needs m_shown in step with m_rows. The new record is stored before the signal, so a slot that
// calls rows() already sees it.
void RecordWatch::show(int index, const ClassRecord &record)
{
    if (sameRow(m_shown[index], record))
        return;
    m_shown[index] = record;
    Q_EMIT rowChanged(index);
}

void RecordWatch::showAll()
{
    m_shown.clear();
    for (const Row &row : std::as_const(m_rows))
        m_shown << shownOf(row, row.reading && row.slow);
    Q_EMIT rowsReset();
}

void RecordWatch::checkRoundDone()
{
    bool waitingForSome = false;
    // Only a first read still out and not yet slow holds back a reset. If the list grows from A to
    // A and B, with A read earlier, the new rows appear once B is read or marked slow.
    for (const Row &row : std::as_const(m_rows))
        waitingForSome = waitingForSome || (row.reading && !row.slow && !row.everRead);
    if (m_resetPending && !waitingForSome) {
        m_resetPending = false;
        showAll();
    }
    // A list or row already marked slow does not hold the round. roundDone() can therefore come
    // twice for one refresh: when the last read is marked slow, and again when its result arrives.
    if (m_listing && m_listWaiting.isEmpty())
        return;
    for (const Row &row : std::as_const(m_rows))
        if (row.reading && !row.slow)
            return;
    Q_EMIT roundDone();
}

// Slow reads count too, but not the list, nor reads for classes that have since left it.
int RecordWatch::readsOut() const
{
    return int(std::count_if(m_rows.cbegin(), m_rows.cend(),
                             [](const Row &row) { return row.reading; }));
}

bool RecordWatch::reading() const
{
    if (m_listing)
        return true;
    for (const Row &row : m_rows)
        if (row.reading)
            return true;
    return false;
}

} // namespace records

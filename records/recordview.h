// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "records/recordfolder.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace records {

// One class's record, as the teacher sees it: texts as the files hold them
// (their first line, trimmed), to be shown safely wherever they are shown.
struct ClassRecord
{
    enum class State {
        Stored, // a record and its holder
        Empty, // the files are there, with no record yet
        UnderWay, // a store not finished yet: its journal's pair
        Missing, // no folder (or one on another disk than the prepared one)
        Unreadable, // the folder or a file cannot be read
        NotPrepared, // a file missing, or something else at its name
        Waiting, // a read still waiting for the disk (the teacher's window)
    };

    QString className; // empty with a single folder for every player
    QString record;
    QString holder;
    QDateTime storedAt; // when the pair was stored; invalid when unknown
    State state = State::Missing;
    QString path;
    QString note; // what is wrong, or what the state means, in words
    bool read() const
    {
        return state == State::Stored || state == State::Empty || state == State::UnderWay;
    }
};

// The state in a word, as the teacher reads it.
QString stateWord(ClassRecord::State state);

struct ClassRecords
{
    QList<ClassRecord> rows; // sorted by class as asked, or as found
    QString problem; // why nothing could be listed; empty when something was
};

// Where a class's record lives, as listed for the teacher.
struct ClassPlace
{
    QString className; // empty with a single folder for every player
    QString path; // empty when the class's name cannot name a folder
    QString expectedDisk; // the prepared disk, as the setting names it
};

struct ClassPlaces
{
    QList<ClassPlace> places; // sorted by class as asked, or as found
    QString problem; // why nothing could be listed; empty when something was
};

// The classes to show and their folders, reading no record file: with a
// folder per class, the classes named, or every class that has a folder
// (the prepared ones on a day the share is away); else the one folder.
ClassPlaces listClassPlaces(const LocateInputs &inputs, const QStringList &classes = {});

// One class's record, read as a start reads it, with no lock and changing
// nothing. It may wait as long as the disk does.
ClassRecord readClassRecord(const ClassPlace &place);

// For the teacher: each class's record, read as a start reads it, with no
// lock and changing nothing. With a folder per class, the classes named,
// or every class that has a folder; else the one folder in effect.
ClassRecords readClassRecords(const LocateInputs &inputs, const QStringList &classes = {});

struct RecordsView
{
    QString text; // a header, then a line per class: fields parted by tabs
    QString problem; // why nothing could be listed; empty when something was
    bool anyRead = false; // some class's pair was read
};

// The same as text for a terminal, every field shown safely.
RecordsView viewRecords(const LocateInputs &inputs, const QStringList &classes = {});

} // namespace records

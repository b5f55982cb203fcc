// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/setting.h"

#include "core/errors.h"
#include "records/foldernames.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace records {

namespace {

// RecordFolder= (and RecordFolderDisk=, which --prepare writes) in the
// general section or in [Quizzolo], read as written: QSettings would split a
// value at commas and cut it at a semicolon, which are as good in a path as
// any other character. Anything else in the file is a mistake the
// administrator would not otherwise hear of: a misspelt key leaves every
// pupil with a record of their own. A key given twice is named too: which
// one was meant, nobody can tell; the first holds.
void readSettingText(const QByteArray &text, const QString &conf, FolderSetting &setting)
{
    QString section;
    QHash<QString, int> given; // key -> line
    int number = 0;
    for (QByteArray line : text.split('\n')) {
        ++number;
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith('#') || line.startsWith(';'))
            continue;
        const QString where
                = QCoreApplication::translate("RecordFolder", "%1, riga %2").arg(conf).arg(number);
        if (line.startsWith('[') && line.endsWith(']')) {
            section = QString::fromUtf8(line.mid(1, line.size() - 2)).trimmed();
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        if (eq < 0) {
            setting.notes << QCoreApplication::translate("RecordFolder",
                                                         "%1: riga non compresa «%2»")
                                     .arg(where, QString::fromUtf8(line));
            continue;
        }
        const QString key = QString::fromUtf8(line.left(eq).trimmed());
        const bool ours = section.isEmpty() || section == u"General" || section == u"Quizzolo";
        if ((key != u"RecordFolder" && key != u"RecordFolderDisk" && key != u"RecordFolderClasses")
            || !ours) {
            setting.notes << QCoreApplication::translate(
                                     "RecordFolder",
                                     "%1: chiave sconosciuta «%2» (le sole chiavi sono "
                                     "RecordFolder, RecordFolderDisk e RecordFolderClasses, in "
                                     "cima al file o sotto [Quizzolo])")
                                     .arg(where, ours ? key : section + u'/' + key);
            continue;
        }
        if (given.contains(key)) {
            setting.repeated = true;
            setting.notes << QCoreApplication::translate(
                                     "RecordFolder", "%1: %2 è già data alla riga %3 (vale quella)")
                                     .arg(where, key)
                                     .arg(given.value(key));
            continue;
        }
        given.insert(key, number);
        QByteArray raw = line.mid(eq + 1).trimmed();
        if (raw.size() >= 2 && raw.startsWith('"') && raw.endsWith('"'))
            raw = raw.mid(1, raw.size() - 2);
        if (key == u"RecordFolder")
            setting.value = QFile::decodeName(raw);
        else if (key == u"RecordFolderDisk")
            setting.disk = QString::fromUtf8(raw);
        else
            setting.classes = QString::fromLocal8Bit(raw).split(u':', Qt::SkipEmptyParts);
    }
}

QString configDirs()
{
    const QString dirs = qEnvironmentVariable("XDG_CONFIG_DIRS");
    return dirs.isEmpty() ? QStringLiteral("/etc/xdg") : dirs;
}

} // namespace

FolderSetting readSettingFiles(const QStringList &files)
{
    FolderSetting setting;
    for (const QString &conf : files) {
        const QByteArray native = QFile::encodeName(conf);
        const auto unusable = [&](const QString &problem) {
            setting.file = conf;
            setting.problem = problem;
            return setting;
        };
        // Non-blocking, so that a FIFO there cannot hold the start; what was
        // opened is what is checked.
        const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            if (errno == ENOENT || errno == ENOTDIR)
                continue;
            return unusable(qt_error_string(errno));
        }
        struct stat st;
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            return unusable(QCoreApplication::translate("RecordFolder", "non è un file normale"));
        }
        QByteArray text(64 * 1024, Qt::Uninitialized);
        const ssize_t n = ::read(fd, text.data(), size_t(text.size()));
        const int error = errno;
        ::close(fd);
        if (n < 0)
            return unusable(qt_error_string(error));
        text.truncate(n);
        FolderSetting read;
        read.notes = setting.notes;
        readSettingText(text, conf, read);
        if (!read.value.isEmpty()) {
            read.file = conf;
            return read;
        }
        setting.notes = read.notes;
    }
    return setting;
}

// The setting's % forms: %g, the class; %% a %. The first other form, as
// written; empty when there is none.
QString unknownForm(const QString &value)
{
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != u'%')
            continue;
        if (i + 1 == value.size())
            return QStringLiteral("%");
        if (value[i + 1] != u'g' && value[i + 1] != u'%')
            return value.mid(i, value[i + 1].isHighSurrogate() ? 3 : 2);
        ++i;
    }
    return QString();
}

// Where the first %g is in the setting, or -1.
qsizetype classForm(const QString &value)
{
    for (qsizetype i = 0; i + 1 < value.size(); ++i) {
        if (value[i] != u'%')
            continue;
        if (value[i + 1] == u'g')
            return i;
        ++i;
    }
    return -1;
}

QString withForms(const QString &value, const QString &group)
{
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == u'%' && i + 1 < value.size()) {
            out += value[i + 1] == u'g' ? group : QStringLiteral("%");
            ++i;
        } else {
            out += value[i];
        }
    }
    return out;
}

QStringList settingFilesOfProcess()
{
    QStringList files;
    for (const QString &base : configDirs().split(u':', Qt::SkipEmptyParts))
        if (QFileInfo(base).isAbsolute())
            files << base + u'/' + settingFileName;
    return files;
}

} // namespace records

#pragma once

#include <QString>

// The two one-line files that keep the best score and its holder. Every
// failing step throws QuizError naming the file and the system's reason.
namespace records {

inline constexpr QLatin1String recordFileName{"a.txt"};
inline constexpr QLatin1String holderFileName{"n.txt"};

// The per-user data directory of the game, created when missing, ending
// with a separator.
QString dataDirectory();

// Creates a missing file empty; an existing one is left as it is.
void ensureExists(const QString &path);

// Whole file, line ends included, decoded from the system's code page.
QString readWhole(const QString &path);

enum class StoreOutcome { Stored, BeatenMeanwhile };

// Replaces both files with one CR LF line each: the score and its holder.
// Runs under a lock shared with other copies of the game; the score is
// stored only if it still beats the record on disk. Either both files are
// replaced or neither is.
StoreOutcome storeRecord(const QString &directory, const QString &score, const QString &holder);

} // namespace records

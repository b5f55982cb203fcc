// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/errors.h"
#include "game/recordswindow.h"
#include "game/tavola.h"
#include "records/folderreport.h"
#include "records/recordfolder.h"
#include "records/recordview.h"
#include "ui/guard.h"
#include "ui/qttoolkit.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

namespace {

// Answers the command line, or opens one of two windows: the game or the teacher's table of
// records. main() first lets answerCommandLine() try: a status of 0 or more ends the program,
// while -1 goes on with the choice left in WindowAsked. displayReachable() must then agree before
// a QApplication is built. Both window paths read the administrator's setting through
// readSetting(), ahead of the QApplication, and hand it on in a LocateInputs. The windows are
// declared after the objects they depend on, so that they are destroyed first.
const char helpText[] = QT_TRANSLATE_NOOP(
        "main",
        "Uso: quizzolo [opzioni]\n"
        "Quizzolo, un gioco per imparare la tavola pitagorica.\n"
        "\n"
        "Opzioni:\n"
        "  -h, --help       mostra questo aiuto ed esce\n"
        "  -v, --version    mostra la versione ed esce\n"
        "  --record-folder  dice quale cartella del record vale, chi l'ha scelta\n"
        "                   e se l'utente vi può registrare il record, ed esce\n"
        "                   (stato 0 se può, 1 se no)\n"
        "  --record-folder --prepare GRUPPO [GRUPPO...]\n"
        "                   (da amministratore) crea la cartella del record\n"
        "                   indicata in Quizzolo.conf, del gruppo GRUPPO (2775),\n"
        "                   con a.txt e n.txt vuoti, senza cambiare ciò che c'è,\n"
        "                   e scrive in Quizzolo.conf su quale disco sta; con\n"
        "                   una cartella per classe (%g), quella di ogni classe;\n"
        "                   non crea nulla se il disco preparato non c'è\n"
        "  --record-folder --prepare GRUPPO... --new-disk\n"
        "                   lo stesso, su un disco nuovo: scrive in Quizzolo.conf\n"
        "                   il disco in cui trova la cartella\n"
        "  --records [CLASSE...]\n"
        "                   elenca il record di ogni classe (o delle classi\n"
        "                   date), una riga ciascuna con i campi separati da\n"
        "                   tabulazioni, senza cambiare nulla (stato 1 se non\n"
        "                   ha potuto leggerne nessuno)\n"
        "  --records-window [CLASSE...]\n"
        "                   apre la finestra dei record delle classi: li rilegge\n"
        "                   ogni due secondi, li ordina per colonna, li stampa,\n"
        "                   li salva in CSV, senza cambiare nulla\n"
        "\n"
        "Il record e il nome di chi l'ha ottenuto stanno in a.txt e n.txt,\n"
        "nella cartella della classe se l'amministratore l'ha indicata\n"
        "(RecordFolder= in /etc/xdg/Quizzolo/Quizzolo.conf; %g vi sta per\n"
        "il gruppo del giocatore, cioè la sua classe), altrimenti\n"
        "in ~/.local/share/Quizzolo/, la cartella di ogni giocatore.\n");

// A text of the command line, to a terminal.
void print(std::FILE *to, const QString &text)
{
    // fputs() and not printf(): a text may hold a percent sign, as the %g in the help does, and it
    // must come out as it stands.
    std::fputs(text.toLocal8Bit().constData(), to);
}

// What the administrator's setting holds that the game ignores: said at
// every start, so that a misspelt key does not pass unheard.
void printSettingNotes(const QStringList &notes)
{
    // On stderr, so that a report on stdout can be piped without them.
    for (const QString &note : notes)
        print(stderr,
              QCoreApplication::translate("main", "quizzolo: impostazione ignorata: %1\n")
                      .arg(note));
}

// What a window shows once the command line is answered.
struct WindowAsked
{
    bool records = false; // the teacher's window, not the game
    // The classes named after --records-window; empty if none was named or if the game was asked
    // for.
    QStringList classes;
};

// Answers the command line before any window exists, so that --help works
// without a display. Returns the exit status, or -1 to open a window.
int answerCommandLine(int argc, char *argv[], WindowAsked &asked)
{
    // The player's own record folder is named after the game.
    QCoreApplication::setApplicationName(QtToolkit::applicationTitle());
    // No application object exists yet, so the list is built from argv by hand. The program name
    // stays in as the first entry, because parse() takes that one for the name and skips it.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    QCommandLineParser parser;
    // Makes -platform one long option, as Qt programs accept it; by default the parser would read
    // it as the short options p, l, a and so on.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // The descriptions stay empty: the help shown is helpText, not one made by the parser, so a
    // new option needs its lines there as well.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QString());
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")}, QString());
    const QCommandLineOption recordFolder(QStringLiteral("record-folder"), QString());
    // The value name makes the option take one value. Further groups arrive as positional
    // arguments: in "--prepare 3A 3B" the value is 3A, and 3B is left over.
    const QCommandLineOption prepare(QStringLiteral("prepare"), QString(),
                                     QStringLiteral("gruppo"));
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(recordFolder);
    parser.addOption(prepare);
    const QCommandLineOption newDisk(QStringLiteral("new-disk"), QString());
    parser.addOption(newDisk);
    const QCommandLineOption listRecords(QStringLiteral("records"), QString());
    parser.addOption(listRecords);
    const QCommandLineOption recordsWindow(QStringLiteral("records-window"), QString());
    parser.addOption(recordsWindow);
    // The options every Qt program takes (QApplication removes them).
    for (const char *name : {"platform", "platformpluginpath", "platformtheme", "plugin",
                             "qwindowgeometry", "qwindowicon", "qwindowtitle", "session", "style",
                             "stylesheet", "display", "geometry", "title", "name", "visual"})
        parser.addOption(
                QCommandLineOption(QString::fromLatin1(name), QString(), QStringLiteral("value")));
    // These take no value: declared with one, they would swallow the argument after them. The
    // options above do need one, or "-platform offscreen" would leave "offscreen" behind as an
    // unexpected argument.
    for (const char *name : {"reverse", "widgetcount", "nograb", "dograb", "sync"})
        parser.addOption(QCommandLineOption(QString::fromLatin1(name)));

    // Holds the first complaint that applies; if it is still empty after the chain, the options
    // fit together.
    QString wrong;
    if (!parser.parse(arguments)) {
        // No unknown name means another kind of error, such as --prepare without its value, which
        // errorText() puts in words.
        wrong = parser.unknownOptionNames().isEmpty()
                ? parser.errorText()
                : QCoreApplication::translate("main", "opzione sconosciuta «%1»")
                          .arg(parser.unknownOptionNames().constFirst());
    } else if (!parser.positionalArguments().isEmpty() && !parser.isSet(prepare)
               && !parser.isSet(listRecords) && !parser.isSet(recordsWindow)) {
        // Loose words count only as groups after --prepare or as classes after --records and
        // --records-window, so "quizzolo 3A" ends here.
        wrong = QCoreApplication::translate("main", "argomento inatteso «%1»")
                        .arg(parser.positionalArguments().constFirst());
    } else if (parser.isSet(prepare) && !parser.isSet(recordFolder)) {
        wrong = QCoreApplication::translate("main", "--prepare va insieme a --record-folder");
    } else if (parser.isSet(newDisk) && !parser.isSet(prepare)) {
        wrong = QCoreApplication::translate("main", "--new-disk va insieme a --prepare");
    } else if (parser.isSet(listRecords) && parser.isSet(recordFolder)) {
        wrong = QCoreApplication::translate("main", "--records va da solo, senza --record-folder");
    } else if (parser.isSet(recordsWindow)
               && (parser.isSet(recordFolder) || parser.isSet(listRecords))) {
        wrong = QCoreApplication::translate("main", "--records-window va da solo");
    }
    // Checked ahead of --help and --version: "--help --new-disk" gets the complaint and status 2,
    // not the help.
    if (!wrong.isEmpty()) {
        print(stderr,
              QCoreApplication::translate("main", "quizzolo: %1\nProva «quizzolo --help».\n")
                      .arg(wrong));
        return 2;
    }
    if (parser.isSet(help)) {
        // The definition only marked the text for translation; the lookup happens here and needs
        // the same context, "main".
        print(stdout, QCoreApplication::translate("main", helpText));
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("quizzolo %s\n", QUIZZOLO_VERSION);
        return 0;
    }
    if (parser.isSet(recordFolder)) {
        // The option's value and the positional arguments make one list in the order typed, 3A
        // then 3B in the example above. Without --prepare the folder is only reported on.
        const records::FolderReport report = parser.isSet(prepare)
                ? records::prepareRecordFolder(QStringList(parser.value(prepare))
                                                       + parser.positionalArguments(),
                                               parser.isSet(newDisk) ? records::PrepareDisk::NewDisk
                                                                     : records::PrepareDisk::Keep)
                : records::reportRecordFolder();
        print(stdout, report.text);
        // The report names them already.
        if (parser.isSet(prepare))
            printSettingNotes(report.settingNotes);
        return report.storable ? 0 : 1;
    }
    if (parser.isSet(listRecords)) {
        const records::RecordsView view = records::viewRecords(records::LocateInputs::ofProcess(),
                                                               parser.positionalArguments());
        print(stdout, view.text);
        if (!view.problem.isEmpty())
            print(stderr, QStringLiteral("quizzolo: %1\n").arg(view.problem));
        // One class that could be read is enough for status 0, even when a problem was printed.
        return view.anyRead ? 0 : 1;
    }
    // Filled only on the way to -1; with any other status main() returns without reading it.
    asked.records = parser.isSet(recordsWindow);
    if (asked.records)
        asked.classes = parser.positionalArguments();
    return -1;
}

// Whether a window can be opened: Qt would otherwise abort, advising a
// newcomer on a remote shell to reinstall.
bool displayReachable(int argc, char *argv[])
{
    // The environment gives the starting value and a -platform argument replaces it, the last one
    // winning. The loop stops one short of the end because it reads the argument after the option.
    QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    for (int i = 1; i + 1 < argc; ++i)
        if (qstrcmp(argv[i], "-platform") == 0 || qstrcmp(argv[i], "--platform") == 0)
            platform = argv[i + 1];
    const bool x11 = !qEnvironmentVariableIsEmpty("DISPLAY");
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
            || qgetenv("XDG_SESSION_TYPE") == "wayland";
    // With no platform named, either kind of display will do.
    if (platform.isEmpty())
        return x11 || wayland;
    // A named platform needs its own display: xcb with only WAYLAND_DISPLAY set gives false.
    // Comparing the start of the name lets a variant such as wayland-egl count as wayland.
    if (platform.startsWith("xcb"))
        return x11;
    if (platform.startsWith("wayland"))
        return wayland;
    return true; // offscreen, vnc, a framebuffer: Qt's to judge
}

// The setting is read once, before any window: its notes now, its folder
// when the window loads.
records::LocateInputs readSetting()
{
    records::LocateInputs inputs = records::LocateInputs::ofProcess();
    // The files to read come from ofProcess(), so that call goes first; the notes printed next are
    // those of the setting stored here.
    inputs.setting = records::RecordFolder::readSetting(inputs.settingFiles);
    printSettingNotes(inputs.setting->notes);
    return inputs;
}

// The application made: its name, its menu entry's id (the Wayland app id
// and the X11 desktop-file hints, so a desktop pairs the window with its
// icon and name), Qt's own texts in Italian.
void nameApplication(const QString &desktopEntry)
{
    // Both callers run this once their QApplication exists and before they show a window.
    QApplication::setApplicationName(QtToolkit::applicationTitle());
    QApplication::setDesktopFileName(desktopEntry);
    QtToolkit::installItalianTranslations();
}

// The teacher's window alone: it reads, so it needs no toolkit of the game.
int showRecordsWindow(int argc, char *argv[], const QStringList &classes)
{
    const records::LocateInputs inputs = readSetting();
    QApplication app(argc, argv);
    nameApplication(QStringLiteral("it.quizzolo.Quizzolo.Records"));
    // Declared after app and so destroyed before it, as Qt requires of widgets.
    RecordsWindow window(inputs, classes);
    window.show();
    // Quitting on the last closed window is left on here, so closing the table ends the loop and
    // the program.
    return QApplication::exec();
}

} // namespace

int main(int argc, char *argv[])
{
    WindowAsked asked;
    if (const int status = answerCommandLine(argc, argv, asked); status >= 0)
        return status;
    // Has to come before any QApplication, whose constructor aborts the process when it finds no
    // usable display.
    if (!displayReachable(argc, argv)) {
        print(stderr,
              asked.records ? QCoreApplication::translate(
                      "main",
                      "quizzolo: serve una sessione grafica (nessuno schermo in "
                      "DISPLAY o WAYLAND_DISPLAY): apri i record delle classi dal "
                      "desktop, o leggili qui con «quizzolo --records»\n")
                            : QCoreApplication::translate(
                                    "main",
                                    "quizzolo: serve una sessione grafica (nessuno schermo in "
                                    "DISPLAY o WAYLAND_DISPLAY): avvia il gioco dal desktop\n"));
        return 1;
    }
    if (asked.records)
        return showRecordsWindow(argc, argv, asked.classes);

    // Tavola keeps a reference to the toolkit, so the toolkit is declared first and destroyed
    // last.
    QtToolkit toolkit;
    records::LocateInputs inputs = readSetting();
    QApplication app(argc, argv);
    nameApplication(QStringLiteral("it.quizzolo.Quizzolo"));
    // Between two games Tavola hides its form and asks for the name again, with no game window
    // open. The program therefore ends through endProgram(), which the form's close request also
    // reaches, and not because a window went away.
    QApplication::setQuitOnLastWindowClosed(false);

    // Its destructor deletes the form, a widget, so it too must be destroyed before app.
    Tavola tavola(toolkit);
    // Must precede show(): the first Form_Load() takes these inputs and leaves none, so that a
    // later game calls ofProcess() again.
    tavola.startWith(std::move(inputs));
    // The whole first load, name box included, runs inside this call, before exec(). It is no
    // signal handler, so it gets here the guard that Tavola's handlers get when they are
    // connected.
    runGuarded(toolkit, [&] { tavola.show(); });
    return QApplication::exec();
}

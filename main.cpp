// SPDX-FileCopyrightText: 2026 The Quizzolo authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "game/tavola.h"
#include "ui/guard.h"
#include "ui/qttoolkit.h"

#include <QApplication>
#include <QCommandLineParser>
#include <cstdio>

namespace {

const char helpText[] = "Uso: quizzolo [opzioni]\n"
                        "Quizzolo, un gioco per imparare la tavola pitagorica.\n"
                        "\n"
                        "Opzioni:\n"
                        "  -h, --help     mostra questo aiuto ed esce\n"
                        "  -v, --version  mostra la versione ed esce\n"
                        "\n"
                        "Il record e il nome di chi l'ha ottenuto stanno in a.txt e n.txt,\n"
                        "nella cartella della classe se l'amministratore l'ha indicata\n"
                        "(RecordFolder= in /etc/xdg/Quizzolo/Quizzolo.conf), altrimenti\n"
                        "in ~/.local/share/Quizzolo/, la cartella di ogni giocatore.\n";

// Answers the command line before any window exists, so that --help works
// without a display. Returns the exit status, or -1 to play.
int answerCommandLine(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QString());
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")}, QString());
    parser.addOption(help);
    parser.addOption(version);
    // The options every Qt program takes (QApplication removes them).
    for (const char *name : {"platform", "platformpluginpath", "platformtheme", "plugin",
                             "qwindowgeometry", "qwindowicon", "qwindowtitle", "session", "style",
                             "stylesheet", "display", "geometry", "title", "name", "visual"})
        parser.addOption(
                QCommandLineOption(QString::fromLatin1(name), QString(), QStringLiteral("value")));
    for (const char *name : {"reverse", "widgetcount", "nograb", "dograb", "sync"})
        parser.addOption(QCommandLineOption(QString::fromLatin1(name)));

    QString wrong;
    if (!parser.parse(arguments)) {
        wrong = parser.unknownOptionNames().isEmpty()
                ? parser.errorText()
                : QStringLiteral("opzione sconosciuta «%1»")
                          .arg(parser.unknownOptionNames().constFirst());
    } else if (!parser.positionalArguments().isEmpty()) {
        wrong = QStringLiteral("argomento inatteso «%1»")
                        .arg(parser.positionalArguments().constFirst());
    }
    if (!wrong.isEmpty()) {
        std::fprintf(stderr, "quizzolo: %s\nProva «quizzolo --help».\n",
                     wrong.toLocal8Bit().constData());
        return 2;
    }
    if (parser.isSet(help)) {
        std::fputs(helpText, stdout);
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("quizzolo %s\n", QUIZZOLO_VERSION);
        return 0;
    }
    return -1;
}

} // namespace

int main(int argc, char *argv[])
{
    if (const int status = answerCommandLine(argc, argv); status >= 0)
        return status;

    QtToolkit toolkit;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QtToolkit::applicationTitle());
    // The menu entry's id: the Wayland app id and the X11 desktop-file hints,
    // so a desktop pairs the window with its icon and name.
    QApplication::setDesktopFileName(QStringLiteral("it.quizzolo.Quizzolo"));
    QApplication::setQuitOnLastWindowClosed(false);
    QtToolkit::installItalianTranslations();

    Tavola tavola(toolkit);
    runGuarded(toolkit, [&] { tavola.show(); });
    return QApplication::exec();
}

#include "game/tavola.h"
#include "ui/guard.h"
#include "ui/qttoolkit.h"

int main(int argc, char *argv[])
{
    QtToolkit toolkit;
    GuardedApplication app(argc, argv, toolkit);
    QApplication::setApplicationName(QtToolkit::applicationTitle());
    QApplication::setQuitOnLastWindowClosed(false);
    QtToolkit::installItalianTranslations();

    Tavola tavola(toolkit);
    runGuarded(toolkit, [&] { tavola.show(); });
    return QApplication::exec();
}

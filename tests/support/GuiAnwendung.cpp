#include <QGuiApplication>

// Reports paint text, which needs the fonts of a gui application (offscreen in tests).
QCoreApplication* KivoTestAnwendung(int& argc, char** argv) {
    return new QGuiApplication(argc, argv);
}

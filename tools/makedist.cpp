// Lays out the program directory at build time: makedist DIR SCHEMA FILES_DIR.
#include "shippeddb.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: makedist DIR SCHEMA [FILES_DIR]\n");
        return 2;
    }
    QString error;
    if (!layOutProgramDirectory(args[1], args[2], args.value(3), &error)) {
        std::fprintf(stderr, "makedist: %s\n", qUtf8Printable(error));
        return 1;
    }
    return 0;
}

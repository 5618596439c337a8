// The entry shared by every fuzz target and the road reader.

#include "tests/fuzz/targets/FuzzTarget.h"

#include <QApplication>
#include <QFile>

#include <cstdio>

QByteArray readInput(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    // Thumbnails and the texture library's models need a GUI application;
    // no window is ever shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString path = QString::fromLocal8Bit(argv[1]);
#ifdef LUMBRA_FUZZ_AFL
    // Start-up (Qt, codecs' tables) is paid once; AFL++ rewrites the file
    // between rounds.
    __AFL_INIT();
    int status = 0;
    while (__AFL_LOOP(1000))
        status = fuzzOne(path);
    return status;
#else
    return fuzzOne(path);
#endif
}

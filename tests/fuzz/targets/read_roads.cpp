// Reads a file through the program's registry on every road and prints one
// line per road (see ReadRoads.h), then the count of allocations the C
// library refused and the largest one asked for: the hostile-file tests run
// it in a child process with an address-space limit. It is also the fuzz
// target of the registry as a whole.

#include "tests/fuzz/targets/AllocationWatch.h"
#include "tests/fuzz/targets/FuzzTarget.h"
#include "tests/fuzz/targets/ReadRoads.h"

#include "fileformat/FileFormatManager.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

#include <cstdio>

using namespace Tavil::Document::FileFormat;

int fuzzOne(const QString& path)
{
    FileFormatManager registry;
    registry.SetSilentMode(true);
    QTextStream out(stdout);
    // A second argument reads one road alone (the benchmark's measure).
    const QStringList arguments = QCoreApplication::arguments();
    readEveryRoad(registry, path, &out, arguments.value(2));
    if (failedAllocations() >= 0)
        out << "allocations failed " << failedAllocations() << '\n'
            << "largest allocation " << qulonglong(largestAllocation()) << '\n' << Qt::flush;
    return 0;
}

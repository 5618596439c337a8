#pragma once
// One fuzz target: reads one input file through one reader. Each target
// program defines fuzzOne; FuzzMain.cpp runs it once over argv[1], or, in
// the AFL++ build, again and again in one process (persistent mode).
// A fault must crash (an escaped exception aborts too); refusals are fine.

#include <QByteArray>
#include <QString>

/// Reads the input through the target's reader; the return value is the
/// program's exit status (0 unless the target reports something itself).
int fuzzOne(const QString& path);

/// The whole input file (empty when it cannot be read).
QByteArray readInput(const QString& path);

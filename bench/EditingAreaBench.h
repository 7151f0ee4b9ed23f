#pragma once

// What the benchmarks of the editing area share: each file measured in a process of its own, and
// a file opened as Open does.
#include <QStringList>
#include <string>

class RichEdit;

// False when the file cannot be written.
bool writeBenchFile(const QString& path, const std::string& content);

// Runs this program again with the arguments, its output forwarded, so that what it measures
// (its peak memory above all) is its own. False when it fails or runs longer than timeoutMs,
// and then it is killed.
bool runAlone(const QStringList& arguments, int timeoutMs = -1);

// From reading the file to its text painted in the editing area.
qint64 openToPaintedMs(RichEdit& edit, const QString& path);

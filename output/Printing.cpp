#include "Printing.h"

void printDocument(const QTextDocument&, const QString&) {}

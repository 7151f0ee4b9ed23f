#pragma once

class QString;
class QTextDocument;

// Prints the whole document as one job with this name, on the printer that the user confirms
// in the print dialog, laid out for the printer's page.
void printDocument(const QTextDocument& document, const QString& jobName);

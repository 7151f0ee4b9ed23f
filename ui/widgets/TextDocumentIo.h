#pragma once

#include <QByteArray>
#include <QTextCursor>
#include <QTextDocument>
#include <memory>

// The editing area's file format: our RTF and plain-text codec (richtext/) on QTextDocument.

// Reads a whole file as the editor opens it (RTF when it holds RTF, else plain text) into a
// fresh document, built in one edit block with undo off: the fastest way to fill a
// QTextDocument, to be handed to the editing area with setDocument(). Never fails.
std::unique_ptr<QTextDocument> readTextDocument(const QByteArray& bytes);

// Reads a whole file as readTextDocument() does, into a document at the cursor in place of its
// selection, as Qt pastes a fragment of that document there (the first paragraph joins the one at
// the cursor, the last the text after it), without the two copies a fragment makes.
void insertTextDocument(QTextCursor& cursor, const QByteArray& bytes);

// The document as our RTF (richtext::RtfWriter), block by block and fragment by fragment.
// Also what the clipboard offers as "text/rtf".
QByteArray writeRtf(const QTextDocument& document);

#pragma once

class QTextDocument;

// Hands the document's text, as plain text, to the desktop's mail client as the body of a new
// message, which the user addresses and sends there.
void sendByMail(const QTextDocument& document);

#pragma once

#include <QProcessEnvironment>
#include <QStringList>

// The body of a new message: each line followed by CR LF, the last one too. A final empty line
// is not counted, so a text with or without a line end at its close gives the same body.
QString mailBody(const QStringList& lines);

// The one argument handed to the mail client: no recipient, no subject, the body in UTF-8 and
// percent-encoded, so the client gets it byte for byte and no character of it is read as syntax.
QByteArray mailtoUri(const QString& body);

// Opens the desktop's mail composer on a new message with this body and waits until the user is
// done with it. False when there is no way to hand it over (no xdg-email, no mail client, a body
// too long for one argument) or the mail client reports a failure.
// Whether xdg-email exists is found out on the first send and kept until the program ends.
bool sendMail(const QString& body,
              const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

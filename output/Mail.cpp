#include "Mail.h"

void sendByMail(const QTextDocument&) {}

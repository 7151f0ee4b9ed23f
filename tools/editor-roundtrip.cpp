// Opens a file as the editor does and writes it again as the editor saves it, through the
// editing area's document: `editor-roundtrip --rtf FILE`, the same call as brindlemark-text's,
// so that fidelity checks can judge what a user's open and save keeps.
#include "TextDocumentIo.h"

#include <QFile>
#include <QGuiApplication>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc != 3 || std::strcmp(argv[1], "--rtf") != 0) {
        std::fputs("usage: editor-roundtrip --rtf FILE\n", stderr);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen"); // no window is shown
    QGuiApplication application(argc, argv);
    QFile file(QString::fromLocal8Bit(argv[2]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "editor-roundtrip: cannot read %s\n", argv[2]);
        return 1;
    }
    const QByteArray rtf = writeRtf(*readTextDocument(file.readAll()));
    std::fwrite(rtf.constData(), 1, std::size_t(rtf.size()), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

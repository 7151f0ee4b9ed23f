#include "QtFileDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {

// "All Files (*.*)" means every name, with or without a dot, so Qt gets "*".
const QStringList nameFilters{QStringLiteral("Text (*.txt)"), QStringLiteral("All Files (*)")};

} // namespace

QtFileDialog::QtFileDialog(Kind kind, QWidget* parent) : m_kind(kind), m_parent(parent) {}

std::optional<FileDialog::Choice> QtFileDialog::choose()
{
    QFileDialog dialog(m_parent);
    dialog.setAcceptMode(m_kind == Kind::Open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // Names of files that do not exist yet are accepted; the commands check what they need.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters(nameFilters);
    dialog.selectNameFilter(nameFilters.value(filterIndex() - 1, nameFilters.first()));
    if (m_kind == Kind::Open)
        dialog.setDefaultSuffix(QStringLiteral("rtf"));
    if (!initialDir().isEmpty())
        dialog.setDirectory(initialDir());
    if (!fileName().isEmpty()) {
        // A full path opens its folder; a bare name is proposed in the initial folder.
        const QFileInfo proposed(fileName());
        if (proposed.isAbsolute())
            dialog.setDirectory(proposed.absolutePath());
        dialog.selectFile(proposed.fileName());
    }

    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    Choice choice;
    choice.path = QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath();
    choice.filterIndex = int(nameFilters.indexOf(dialog.selectedNameFilter())) + 1;
    if (choice.filterIndex < 1)
        choice.filterIndex = 1;
    return choice;
}

#pragma once

#include "FileDialog.h"

class QWidget;

// The open and save dialogs on QFileDialog: the two file types "Text" and "All Files", no
// overwrite prompt and no existence checks of the dialog's own (the commands do that), no
// read-only box. Only the open dialog adds "rtf" to a typed name without an extension.
class QtFileDialog : public FileDialog
{
public:
    enum class Kind
    {
        Open,
        Save
    };

    QtFileDialog(Kind kind, QWidget* parent);

protected:
    std::optional<Choice> choose() override;

private:
    Kind m_kind;
    QWidget* m_parent;
};

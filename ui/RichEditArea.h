/*
 * Adapts a RichEdit to the EditingArea interface of the file commands by forwarding each call; it
 * holds only a reference, so the RichEdit must outlive it.
 */
#pragma once

#include "EditingArea.h"

class RichEdit;

// The file commands' view of the editing area.
class RichEditArea : public EditingArea
{
public:
    explicit RichEditArea(RichEdit& richEdit) : m_richEdit(richEdit) {}

    void clear() override;
    void load(const QByteArray& fileContent) override;
    QByteArray saveRtf() const override;
    bool isModified() const override;
    void setModified(bool modified) override;
    void setReadOnly(bool readOnly) override;
    void setFocus() override;

private:
    RichEdit& m_richEdit;
};

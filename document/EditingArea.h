#pragma once

#include <QByteArray>

// What the file commands need of the editing area. The Qt side implements it on the
// rich-edit widget.
class EditingArea
{
public:
    virtual ~EditingArea() = default;

    // Removes all text and clears the modified flag. The text limit stays as it is.
    virtual void clear() = 0;
    // Replaces the whole content with the file's content: read as RTF, and when the RTF
    // reader refuses it, as plain text (CR LF, LF and CR each end a line), and raises the text
    // limit to the one of a new document. Throws EOutOfResources::loadFailed() when memory runs
    // out, keeping the previous text.
    virtual void load(const QByteArray& fileContent) = 0;
    // The whole content with its formatting, as RTF.
    virtual QByteArray saveRtf() const = 0;

    virtual bool isModified() const = 0;
    virtual void setModified(bool modified) = 0;
    virtual void setReadOnly(bool readOnly) = 0;
    // Gives the editing area the keyboard focus.
    virtual void setFocus() = 0;
};

#pragma once

#include <QByteArray>

// What the file commands need of the editing area. The Qt side implements it on the
// rich-edit widget.
class EditingArea
{
public:
    // The limit on text the user can type or paste once a file has been loaded.
    static constexpr qint64 LoadedTextLimit = 2'147'483'632; // 2^31 - 16

    virtual ~EditingArea() = default;

    // Removes all text and clears the modified flag. The text limit stays as it is.
    virtual void clear() = 0;
    // Replaces the whole content with the file's content: read as RTF, and when the RTF
    // reader refuses it, as plain text (CR LF, LF and CR each end a line). On success it
    // raises the text limit to LoadedTextLimit. Throws EOutOfResources::loadFailed() when
    // neither reading takes the content, keeping the previous text.
    virtual void load(const QByteArray& fileContent) = 0;
    // The whole content with its formatting, as RTF.
    virtual QByteArray saveRtf() const = 0;

    virtual bool isModified() const = 0;
    virtual void setModified(bool modified) = 0;
    virtual void setReadOnly(bool readOnly) = 0;
    // Gives the editing area the keyboard focus.
    virtual void setFocus() = 0;
};

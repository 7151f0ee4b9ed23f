#include "RichEditArea.h"

#include "DocumentErrors.h"
#include "RichEdit.h"

#include <new>

void RichEditArea::clear()
{
    m_richEdit.clear();
    m_richEdit.setModified(false);
}

void RichEditArea::load(const QByteArray& fileContent)
{
    // Every byte sequence reads as RTF or as plain text; what can still fail is memory, and
    // then the previous text stays.
    try {
        m_richEdit.loadContent(fileContent);
    } catch (const std::bad_alloc&) {
        throw EOutOfResources::loadFailed();
    }
    m_richEdit.setTextLimit(RichEdit::InitialTextLimit);
}

QByteArray RichEditArea::saveRtf() const
{
    try {
        return m_richEdit.contentAsRtf();
    } catch (const std::bad_alloc&) {
        throw EOutOfResources::saveFailed();
    }
}

bool RichEditArea::isModified() const
{
    return m_richEdit.modified();
}

void RichEditArea::setModified(bool modified)
{
    m_richEdit.setModified(modified);
}

void RichEditArea::setReadOnly(bool readOnly)
{
    m_richEdit.setReadOnly(readOnly);
}

void RichEditArea::setFocus()
{
    m_richEdit.setFocus();
}

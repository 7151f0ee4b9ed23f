#pragma once

#include "Formats.h"

#include <QTextBlockFormat>

// A paragraph's shading and borders in a QTextBlockFormat. The shading shows as the block's
// background, blended to one colour; Qt's layout draws no borders round a block, so they are
// kept in the format, unseen, and come back with the shading as the file had them.
void setShadingAndBorders(QTextBlockFormat& block, const richtext::ParagraphFormat& paragraph);
void getShadingAndBorders(const QTextBlockFormat& block, richtext::ParagraphFormat& paragraph);

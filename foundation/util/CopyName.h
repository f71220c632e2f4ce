// The name a copy of a stored report or form gets: "复件_" before the name
// (unless it begins so already), the end of the name cut so that the whole
// still fits the column it is stored in, without splitting a character.
// A name that fits stays whole.
#pragma once

#include <QString>

// `width` counts GBK bytes, as the stored columns do.
QString CopyName(const QString &name, int width);

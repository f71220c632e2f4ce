// Texts written in the test sources as UTF-8 bytes.
#pragma once

#include <QString>

inline QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

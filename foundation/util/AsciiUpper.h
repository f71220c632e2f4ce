// Capitals for paths and extensions as the system compares them: only the
// ASCII letters change, so Chinese and full-width letters stay as written
// and the text keeps its length.
#pragma once

#include <QString>

inline QString AsciiUpper(QString text)
{
    for (QChar &c : text) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    }
    return text;
}

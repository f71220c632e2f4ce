// One edit field of a coded-table record: the column it edits, its caption,
// the value being edited and the kind of input it takes with the two
// numbers that go with the kind (see ValidateValue). The flag is the record
// class's own. Plain value type.
#pragma once

#include <QString>

class CFieldSpec
{
public:
    CFieldSpec() = default;

    void Set(const QString &caption, const QString &kind, int p1, int p2, int flag)
    {
        m_strCaption = caption;
        m_strKind = kind;
        m_nP1 = p1;
        m_nP2 = p2;
        m_nFlag = flag;
    }

    QString m_strColumn;
    QString m_strCaption;
    QString m_strValue;
    QString m_strKind;
    int m_nFlag = 0;
    int m_nP1 = 0;
    int m_nP2 = 0;
};

// A meter model (电能表型号): its code and name, the integer and decimal
// digits of its register and its current range.
#pragma once

#include <QList>
#include <QString>

#include <optional>

class CDatabase;

class CDnb
{
public:
    // Every meter model of the database (the open year database when
    // null), in code order, in place of the list's; how many, none (the
    // list emptied) when they could not all be read.
    [[nodiscard]] static std::optional<int> LoadAll(QList<CDnb> &list, CDatabase *db = nullptr);
    // Copies the first model of the list with exactly that code; the
    // record stays as it was when there is none.
    void FindInArray(const QString &code, const QList<CDnb> &list);

    QString KNO;
    QString NA;
    int ZL = 0;
    int XL = 0;
    int L0 = 0;
    int L1 = 0;
};

// A recordset on a connection whose result columns are bound by position:
// the first m_nLongs columns to the integers, the next m_nDoubles to the
// reals, the last m_nTexts to the texts. A statement read through it lists
// its columns in that order; names play no part.
//
// A failing statement shows the statement error box, or the caller's own
// heading above the statement with the stop icon.
#pragma once

#include "CBoundRecordset.h"

class CTqDbRd : public CBoundRecordset
{
public:
    CTqDbRd(int nLongs, int nDoubles, int nTexts, CDatabase *db);

    // Sizes and clears the value arrays; reuses a closed recordset for
    // another shape.
    void SetColumns(int nLongs, int nDoubles, int nTexts, CDatabase *db);

    // Runs the select. TRUE also for an empty result (then IsEOF()); on
    // FALSE the error box was shown and every value is cleared.
    bool Open(const QString &sql);
    // The same with values from outside bound to the "?" marks of the
    // statement, in order.
    bool Open(const QString &sql, const QVariantList &params);

    // The heading of the error box in place of the standard one.
    void SetErrorHeading(const QString &heading) { m_strErrorHeading = heading; }

protected:
    void OnReadError(const QString &sql) override;

private:
    void ShowError(const QString &sql) const;

    QString m_strErrorHeading;
};

// One row of DLDFPer: the part of a customer's monthly fee record that
// falls into one tariff category (energies, the fees of that category and
// its shares of the record's other amounts). The customer, card-book,
// settlement, node, industry, month, class and settlement-date columns of
// the row are written from the fee record it belongs to and are not held
// here. Plain value type.
#pragma once

#include "db/BoundSql.h"

#include <QList>
#include <QString>

class CDlDf;

class CDlDfPer
{
public:
    void Reset() { *this = CDlDfPer(); }
    // The statement that inserts the row as one of the fee record's, values
    // bound.
    BoundSql Insert(const CDlDf &record) const;
    // The statements that make the stored rows of the record's month these
    // rows, as one batch: the rows of categories that stay are changed in
    // place, so that another writer waiting for one of them finds it still
    // there; only rows of new categories go in and only rows of categories
    // gone (or stored twice) are deleted.
    static QList<BoundSql> WriteMonth(const CDlDf &record, const QList<CDlDfPer> &rows);
    // Shares the record's basic, power-factor and other fees, late fees
    // received and due and payments (with `lowVoltage` its low-voltage fee
    // too) over the rows, each by its ratio and rounded to cents; the first
    // row takes what the rounding left of each (when more than 0.001) and
    // the record's balance, the others none.
    static void ShareRecordAmounts(const CDlDf &record, QList<CDlDfPer> &rows, const QList<double> &ratios,
                                   bool lowVoltage);

    QString DJCL;
    // The category code; its name when the rows are loaded for display.
    QString CategoryText;
    int DL = 0;
    int DJDL = 0;
    // The price of one kWh of the category at DL, set when loaded.
    double UnitPrice = 0;
    int BhDL = 0;
    double JBDF = 0;
    double DF = 0;
    double LLDF = 0;
    double DJDF = 0;
    double DYDL = 0;
    double QTDF = 0;
    double BhDF = 0;
    double ZN = 0;
    double SZN = 0;
    double YE = 0;
    double BC1 = 0;
    double BC2 = 0;

private:
    // The values of the columns of an insert, in their order.
    QVariantList Values(const CDlDf &record) const;
};

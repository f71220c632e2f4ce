// The system parameters of an account set that the electricity functions
// share: 28 integers (price-part count, code lengths, fee switches), 3
// reals (fee rates) and 5 texts (fee rules), each with its name, default
// and, for integers, the range the edit dialog allows.
//
// Stored in SysCsTab group 9130 of the year database: item = index for an
// integer, 100 + index for a real, 200 + index for a text; a parameter
// without a row has its default. Values are copied by value.
#pragma once

#include <QList>
#include <QStringList>

class CDatabase;

class DlSystemParams
{
public:
    enum Kind { Integer = 0, Real = 1, Text = 2 };

    // The integer parameters by index.
    enum IntIndex {
        PricePartCount = 0,
        SubstationLength = 1,
        LineLength = 2,
        TransformerLength = 3,
        OfficeLength = 4,
        BankLength = 5,
        CustomerNumberLength = 6,
        AccountBookLength = 7,
        AccountPageLength = 8,
        IndustryLength = 9,
        InvoiceNumberLength = 10,
        TransformerModelLength = 11,
        MeterModelLength = 12,
        SettlementPrecision = 13,
        BasicFeeCapacity = 14,
        TransformerLossTable = 21,
        InstrumentTransformerLoss = 22,
        PlainTransformerLoss = 23,
        BranchLength = 26,
        // 1: only one branch company may exist (the sibling edition's rule).
        SingleBranchCompany = 27,
    };

    // The real and text parameters by index.
    enum RealIndex { LevyRate = 0, BasicFeeRate = 1, LowVoltageRate = 2 };
    enum TextIndex { BasePrices = 0, PowerFactorFees = 1, PowerFactorEnergies = 2, LevyEnergies = 3 };

    static constexpr int kGroup = 9130;
    static constexpr int kIntCount = 28;
    static constexpr int kRealCount = 3;
    static constexpr int kTextCount = 5;

    DlSystemParams() { SetDefaults(); }

    void SetDefaults();
    // Reads the rows of group 9130; parameters without a row keep their
    // values. False, every value kept, when the rows could not be read.
    bool Load(CDatabase *db);
    // Replaces the stored row of one parameter by the entered value, kept
    // as "%d" for an integer, "%lf" for a real and as entered for a text;
    // false (with the statement error box) when a statement failed.
    static bool Store(CDatabase *db, int kind, int index, const QString &entered);

    static void GetNames(QStringList &intNames, QStringList &realNames, QStringList &textNames);
    static QString Name(int kind, int index);
    static int Count(int kind);
    static int MinValue(int index);
    static int MaxValue(int index);
    // The value as the list shows it: "%d", a real with at most 6
    // decimals, a text as it is.
    QString DisplayText(int kind, int index) const;

    QList<int> ints;
    QList<double> reals;
    QStringList texts;
};

// The conditions of the fee statistics ("电量电费统计报表"): the month, and
// optionally a card book, a network node, an industry, a tariff category
// (only for the statistics by tariff category), a collection method and,
// for collection by the bank, the bank. Each code is typed or picked from
// its list with "...". Conditions() gives the seven texts in the order the
// template keeps them: month, card book, industry, node, tariff category,
// method, bank. The dialog does not open when the banks cannot be read.
#pragma once

#include "toolkit/dialogs/CTqDlg.h"

#include "DlCodePicker.h"

class CCheckEdit;
class CDatabase;
class QComboBox;

class CDfSumCondDlg : public CTqDlg
{
    Q_OBJECT

public:
    enum ControlId {
        IdMonth = 1154,
        IdCardBook = 1072,
        IdPickCardBook = 1073,
        IdNode = 1075,
        IdIndustry = 1076,
        IdTariff = 1077,
        IdPickNode = 1079,
        IdPickIndustry = 1080,
        IdPickTariff = 1081,
        IdMethod = 1239,
        IdBank = 1240,
    };

    CDfSumCondDlg(CDatabase *database, int groupingIndex, const QStringList &conditions, QWidget *parent = nullptr);

    QStringList Conditions() const { return m_conditions; }

protected:
    bool OnInitDialog() override;
    bool CheckData() override;

private:
    CCheckEdit *AddCodeRow(class QGridLayout *grid, int row, const QString &label, int editId, int buttonId,
                           DlCodePicker::Kind kind);
    void Pick(DlCodePicker::Kind kind, CCheckEdit *edit);
    // The bank is chosen only for collection by the bank.
    void UpdateBankState();
    bool IsBankCollection() const;

    CDatabase *m_pDatabase;
    int m_nGroupIndex;
    QStringList m_conditions;
    QComboBox *m_month;
    CCheckEdit *m_cardBook = nullptr;
    CCheckEdit *m_node = nullptr;
    CCheckEdit *m_industry = nullptr;
    CCheckEdit *m_tariff = nullptr;
    QWidget *m_pickTariff = nullptr;
    QComboBox *m_method;
    QComboBox *m_bank;
};

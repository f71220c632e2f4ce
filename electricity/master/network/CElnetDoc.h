// The supply-network table ("供电网络表"): a printable list of the network
// nodes of one period, the whole network or one substation or line with
// everything below it. Before it opens, the query dialog asks for the
// period and the node; the node code used last is proposed again (the
// template keeps it as its first parameter text).
//
// Its default form has seven columns (node, name, address, and the
// transformer's capacity, model, maker and production date), two rows of
// column heads with a common head over adjacent transformer columns, and
// head and tail notes that the view fills from the document's texts.
//
// The rows are filled while the document opens and again on a refresh;
// the document is read-only. GUI thread only.
#pragma once

#include "forms/document/CTqDoc.h"

class CElnetDoc : public CTqDoc
{
    Q_OBJECT

public:
    // The form kind of the supply-network table.
    static constexpr int kFormKind = 182;

    explicit CElnetDoc(QObject *parent = nullptr);

    void LoadDocParams() override;
    bool AskOpenParams(bool withData) override;
    void InitDefaultForm(CFormStruct &form) override;
    void BuildDefaultColumns(CFormStruct &form) override;
    int IsDefaultColumn(const CFormStruct &form, int column) override;
    void BuildDefaultNotes(CFormStruct &form) override;
    void BuildDefaultColumnHeads(CFormStruct &form) override;
    void LoadData() override { LoadNodes(); }

    // The nodes of the period below the prefix (all with an empty prefix)
    // in code order, one row each; a single row carrying the prefix when
    // there is none. The previous rows go.
    void LoadNodes();

    const QString &NodePrefix() const { return m_strNodePrefix; }
    const QString &NodeName() const { return m_strNodeName; }
    const QString &PrintDate() const { return m_strPrintDate; }
    const QString &Period() const { return m_strPeriod; }

private:
    QString m_strNodePrefix;
    QString m_strNodeName;
    QString m_strPrintDate;
    QString m_strPeriod;
};

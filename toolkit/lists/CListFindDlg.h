// The dialog that asks for the text to find in a list (IDD 803, "在列表框中
// 查找"), offering the texts looked for before.
//
// The history of each list lives in the settings tree under
// "Software\ZuZuzav\TqListCtrl\" and the caption of the window holding the
// list ("Vorlan列表框" when it has none): values "1" to "50" in the order
// the texts were first looked for. Once 50 are kept no new text is added.
// GUI thread only.
#pragma once

#include "toolkit/dialogs/CTqDlg.h"

#include <QStringList>

class QComboBox;
class QLabel;

class CListFindDlg : public CTqDlg
{
    Q_OBJECT

public:
    enum ControlId { IdTarget = 1000, IdNote = 1003 };
    static constexpr int kMaxHistory = 50;

    // `column`: the list column searched, from 0.
    CListFindDlg(int column, QWidget *parent = nullptr);

    // The text to find, after OK.
    QString Target() const { return m_strTarget; }

    // The settings key of the history.
    QString GetHistoryKey() const;
    // The stored texts in their order; none without a key.
    QStringList LoadHistory() const;
    // Appends the text after the stored ones and writes the first 50 back.
    void SaveHistory(const QString &target) const;

protected:
    bool OnInitDialog() override;
    // An empty text keeps the dialog open; a text not yet offered (letter
    // case ignored) goes into the history.
    bool CheckData() override;

private:
    void BuildControls();

    QComboBox *m_comboTarget = nullptr;
    QLabel *m_labelNote = nullptr;
    QString m_strTarget;
    int m_nColumn;
};

// "报表组格式": the group formats of a year database in three lists side by
// side: the formats, the keys of the selected format and the values of the
// selected key. Choosing a format shows its keys and the first key's
// values. Every change is written at once through the lists; the dialog
// has no OK and closes by Cancel, Escape or its close box. GUI thread only.
#pragma once

#include "toolkit/dialogs/CTqDlg.h"

class CBbGroupFmtList;
class CDatabase;

class CBbGroupFmtDlg : public CTqDlg
{
    Q_OBJECT

public:
    enum ControlId { IdFormats = 1088, IdKeys = 1089, IdValues = 1090 };

    explicit CBbGroupFmtDlg(CDatabase *db, QWidget *parent = nullptr);

    CBbGroupFmtList *Formats() const { return m_formats; }
    CBbGroupFmtList *Keys() const { return m_keys; }
    CBbGroupFmtList *Values() const { return m_values; }

protected:
    bool OnInitDialog() override;
    bool CheckData() override { return false; }

private:
    // Fills the list below `list` again and selects its first row.
    void FollowSelection(CBbGroupFmtList *below);

    CBbGroupFmtList *m_formats;
    CBbGroupFmtList *m_keys;
    CBbGroupFmtList *m_values;
};

// The dialog that numbers and names a report before it is stored in the
// database: a new parent report (mode 0), a new parent report with this
// child table (1), a new child table of a report (2), or a change of a
// parent report's (3) or a child table's (4) number, name or reporting
// number. New numbers are proposed; a number given to a new report that
// another report uses already is taken only after the operator agreed to
// overwrite that report. Modes 3 and 4 rename in the directory at OK.
//
// The caller reads the parent and child entries after OK.
#pragma once

#include "report/model/CBbDirItem.h"
#include "report/model/ReportStamps.h"

#include "toolkit/dialogs/CTqDlg.h"

class BbEntryAsRead;
class CCheckEdit;
class CDatabase;

class CBbSaveDlg : public CTqDlg
{
    Q_OBJECT

public:
    enum Mode { SaveParent = 0, NewParentAndChild = 1, NewChild = 2, ModifyParent = 3, ModifyChild = 4 };
    enum ControlId {
        IdNumber = 1045,
        IdName = 1046,
        IdReportingNo = 1047,
        IdSubNo = 1048,
        IdChildName = 1049,
        IdChildReportingNo = 1050,
    };

    // `number` and `subNo` name the report to change (modes 3, 4) or the
    // parent of a new child table (2); -1 and "" otherwise.
    CBbSaveDlg(int mode, int number, const QString &subNo, QWidget *parent = nullptr);

    // Modes 0 and 1: the names and reporting numbers the fields start
    // from (the window's), before the dialog is shown; the numbers are
    // proposed as ever.
    void Propose(const CBbDirItem &parent, const CBbDirItem &child);
    const CBbDirItem &ParentEntry() const { return m_parent; }
    const CBbDirItem &ChildEntry() const { return m_child; }
    // A new report's number as the dialog found it: the stamp of what its
    // OK replaces (ReportStamps).
    const ReportStamp &ChosenStamp() const { return m_chosenStamp; }
    // Modes 3 and 4: the entry as the report tree listed it. Changed by
    // then, OK changes nothing and the dialog ends as cancelled
    // (asRead->Changed()).
    void SetEntryAsRead(BbEntryAsRead *asRead) { m_pAsRead = asRead; }

protected:
    bool OnInitDialog() override;
    bool CheckData() override;

private:
    bool IsChildMode() const;
    // The next free number among the direct children of `sub` of report
    // `number`.
    QString NextChildNumber(const QString &number, const QString &sub) const;
    QString GreatestChildName(const QString &number, const QString &sub) const;
    bool Refuse(const QString &message, CCheckEdit *field);
    void Gather();
    void Show();

    int m_nMode;
    int m_nGivenNo;
    QString m_strGivenSub;
    CDatabase *m_db;
    CBbDirItem m_parent;
    CBbDirItem m_child;
    ReportStamp m_chosenStamp;
    BbEntryAsRead *m_pAsRead = nullptr;
    QString m_strNumber;
    CCheckEdit *m_number;
    CCheckEdit *m_name;
    CCheckEdit *m_reportingNo;
    CCheckEdit *m_subNo;
    CCheckEdit *m_childName;
    CCheckEdit *m_childReportingNo;
};

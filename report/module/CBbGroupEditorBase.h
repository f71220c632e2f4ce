// What the two editors of the report-group dialogs share: they open where
// the editor of their list last closed with OK (at first in the lower
// right corner of the main window), refuse with a message that leaves the
// focus on the field, and tell their list where they closed.
// GUI thread only.
#pragma once

#include "toolkit/dialogs/CTqDlg.h"

class CBbGroupListBase;

class CBbGroupEditorBase : public CTqDlg
{
    Q_OBJECT

public:
    CBbGroupEditorBase(int dialogId, CBbGroupListBase *list);

    // The number saved by OK.
    int SavedNumber() const { return m_nSaved; }

protected:
    void showEvent(QShowEvent *event) override;
    // Shows the message (no icon), focuses the field; false.
    bool Refuse(const QString &message, QWidget *field);
    // The editor closes with `number` saved; true.
    bool Saved(int number);

private:
    CBbGroupListBase *m_pList;
    int m_nSaved = -1;
};

// The lists of the report-group dialogs: the group entries and the three
// levels of group formats. Add runs the list's editor again and again on
// the row that was last when it began, until the editor is cancelled;
// modify runs it on the selected row; after each OK the list is filled
// again and the saved number selected. Open, copy, cut and paste are not
// offered, and modify only with at most one row selected. The list keeps
// where its editor was last closed, so that the editor opens there again.
// GUI thread only.
#pragma once

#include "toolkit/lists/CTqListCtrl.h"

#include <QRect>

class CDatabase;

class CBbGroupListBase : public CTqListCtrl
{
    Q_OBJECT

public:
    static constexpr IconId kIcon = IconId::Entry;

    explicit CBbGroupListBase(CDatabase *db, QWidget *parent = nullptr);

    CDatabase *Database() const { return m_pDatabase; }
    // Empty until an editor closed with OK.
    QRect EditorRect() const { return m_editorRect; }
    void SetEditorRect(const QRect &rect) { m_editorRect = rect; }

    // Shows the rows again and takes the focus.
    virtual void Fill() = 0;

    bool CanDoCommand(int id) override;
    void GetIcons(QList<IconId> &ids) override;
    void OnAdd() override;
    void OnModify() override;

protected:
    // Runs the list's editor on the row (-1: none); true after OK, with the
    // number it saved.
    virtual bool RunEditor(bool add, int row, int &saved) = 0;
    // Fills again after row `row` was deleted, selecting the row now at its
    // place, or the last.
    void FillAfterDelete(int row);

private:
    void FillAndSelect(int number);

    CDatabase *m_pDatabase;
    QRect m_editorRect;
};

// The list of tables of the report-data exchange dialog: one row per table
// with its reporting number ("上报表号", the one column the operator
// edits, in place), its key in the database it comes from ("原表号") and
// its name ("原表名"). A row that cannot be loaded shows icon 700 and, in
// a list that has the column "说明", why.
//
// Editing (43006, also Ctrl+M, Ctrl+O, 43005 and a double click) and
// removing a row (43007; nothing is deleted from any database) are the
// list's only commands besides the shared ones; new, select all and the
// clipboard are refused. A reporting number must be digits in levels
// joined by "\" or empty; what an accepted one means is the dialog's
// business. GUI thread only.
#pragma once

#include "report/model/BbDataExchange.h"
#include "toolkit/lists/CTqListCtrl.h"

class QLineEdit;

class CReportExchangeList : public CTqListCtrl
{
    Q_OBJECT

public:
    enum Column { ReportingNoColumn = 0, KeyColumn = 1, NameColumn = 2, NoteColumn = 3 };
    enum Image { LoadableImage = 0, UnloadableImage = 1 };

    // What the list asks of its dialog.
    class Owner
    {
    public:
        virtual ~Owner() = default;
        // A changed reporting number that passed the check; false keeps
        // the old one.
        virtual bool AcceptReportingNumber(int row, const QString &text) = 0;
        virtual void RowRemoved() = 0;
        virtual void RowSelected(int row) = 0;
    };

    explicit CReportExchangeList(QWidget *parent = nullptr);

    void SetOwner(Owner *owner) { m_pOwner = owner; }
    // Initialises the list with its styles and columns, "说明" among them
    // when `notes`.
    void Setup(bool notes);
    void AddExchangeRow(const BbExchangeRow &row, int image);
    void SetRowImage(int row, int image);
    // The row's "说明" (also its cells' tool tip); empty for none.
    void SetRowNote(int row, const QString &note);
    // The row that has `text` in `column`; -1 when none.
    int FindRow(int column, const QString &text) const;
    // Selects the row alone and scrolls it into view.
    void SelectRow(int row);
    QList<BbExchangeRow> Rows() const;

    // Opens the selected row's reporting number for editing; null when
    // editing is not allowed.
    QLineEdit *BeginEdit();
    QLineEdit *Editor() const { return m_editor; }
    // Ends the editing (if any), taking the typed text when `accept` and
    // it passes; false only when the typed text was refused (the operator
    // was told why).
    bool EndEdit(bool accept);

    void GetIcons(QList<IconId> &ids) override;
    void OnPrepareContextMenu(QMenu *popup) override;
    bool CanDoCommand(int id) override;
    void OnOpen() override { BeginEdit(); }
    void OnModify() override { BeginEdit(); }
    void OnDelete() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Owner *m_pOwner = nullptr;
    QLineEdit *m_editor = nullptr;
    int m_nEditRow = -1;
};

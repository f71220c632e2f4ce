// The base of the grids on the pages of the form properties sheet: a list
// in the details view with grid lines and whole-row selection over the
// sheet's working copy of the form, refilled from it after every change.
// Its right-button menu loses the items a grid does not offer and gains
// "取默认值(De&f)" (43406) as its second item, which gives the working copy
// the document's defaults for what the grid shows.
//
// Commands run by id check their own rule again, so a command refused in
// the menu does nothing when it arrives by key or from a test.
// GUI thread only; the document and the working copy outlive the grid.
#pragma once

#include "toolkit/lists/CTqListCtrl.h"

#include <functional>

class CFormStruct;
class CTqDoc;

class CPropertiesGrid : public CTqListCtrl
{
    Q_OBJECT

public:
    CPropertiesGrid(CTqDoc *doc, CFormStruct *form, QList<int> removedCommands, QWidget *parent);

    // The rows again from the working copy.
    virtual void Fill() = 0;
    // 43406.
    virtual void OnTakeDefaults() = 0;

    void OnPrepareContextMenu(QMenu *popup) override;

    CTqDoc *Doc() const { return m_pDoc; }
    CFormStruct *Form() const { return m_pForm; }

protected:
    // Initialises the list with its captions and widths (pixels).
    void SetUp(const QStringList &captions, const QList<int> &widths, bool singleSelection, bool checkBoxes);
    // Refills and selects that row alone (clamped to the rows there are).
    void FillAndSelect(int row);
    // Refills and selects the rows from `first` to the end.
    void FillAndSelectFrom(int first);
    // The selected rows, in order.
    QList<int> SelectedRows() const;
    // Whether a command may run now (the menu's rule).
    bool Allowed(int id) { return IsCommandEnabled(id); }
    // 43007: when allowed, `remove` takes the selected entry from the
    // working copy, then the grid refills and selects the row now there.
    void DeleteSelected(const std::function<void(int)> &remove);
    // Copy: the text that `text` makes of the selected rows goes on the
    // clipboard under the grid's format. Paste: `append` adds the entries
    // of the clipboard's text and answers how many came before them (-1:
    // the text was refused), and the grid selects the appended rows.
    void CopySelected(const std::function<QString(const QList<int> &)> &text);
    void PasteAppended(const std::function<int(const QString &)> &append);
    // The lines of a clipboard text, each ended by a line feed; what
    // follows the last line feed is no line.
    static QStringList ClipboardLines(const QString &text);

    bool m_bFilling = false;

private:
    CTqDoc *m_pDoc;
    CFormStruct *m_pForm;
    QList<int> m_removed;
};

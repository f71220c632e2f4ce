// The font list of the form page setup: one row per area of a form page
// (title, page head, body, page foot) showing its face, style, size,
// strike-out, underline and colour. Opening or modifying a row edits that
// area's font through the owner; the list offers no new, delete,
// clipboard or select-all commands.
//
// The owner gives the page settings to show and the editing action before
// Initialize. GUI thread only.
#pragma once

#include "toolkit/desktop/ColorUtil.h"
#include "toolkit/lists/CTqListCtrl.h"

#include <functional>

class CFormPageSet;

class CPageFontList : public CTqListCtrl
{
    Q_OBJECT

public:
    explicit CPageFontList(QWidget *parent = nullptr);

    void SetPageSet(const CFormPageSet *pageSet) { m_pPageSet = pageSet; }
    // Called with the row to edit when a font is opened or modified.
    void SetEditAction(std::function<void(int row)> action) { m_editAction = std::move(action); }

    // The four rows again from the page settings.
    void Refill();
    // The colour's name for the sixteen standard colours, else "自定义色".
    static QString ColorName(COLORREF color);

    bool CanDoCommand(int id) override;
    void OnPrepareContextMenu(QMenu *popup) override;
    void OnOpen() override { OnModify(); }
    void OnModify() override;

private:
    const CFormPageSet *m_pPageSet = nullptr;
    std::function<void(int row)> m_editAction;
};

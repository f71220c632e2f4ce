// The theme list of the data-relation checks: one row per theme of the
// open year database (SysCsTab group 9005: number, name, formula), in
// number order, its image the theme's state since the dialog opened (not
// checked, failed, not holding, holding). States survive refills by theme
// number.
//
// New, modify and delete need the right "0004", the check (its open
// command, "检测") the right "0003"; cut is never offered. Copy puts the
// name and formula of the selected themes on the clipboard (format 537);
// paste adds them as new themes numbered after the highest one, in one
// transaction. GUI thread only.
#pragma once

#include "toolkit/lists/CTqListCtrl.h"

#include <QHash>

#include <optional>

class CDatabase;

class CDataCheckList : public CTqListCtrl
{
    Q_OBJECT

public:
    static constexpr int kGroup = 9005;
    static constexpr int kClipboardFormat = 537;
    enum State { NotChecked = 0, Failed = 1, NotHolding = 2, Holding = 3 };
    enum ControlId { IdList = 1068 };

    explicit CDataCheckList(CDatabase *db, QWidget *parent = nullptr);

    // Initialises the list and its columns and fills it.
    void SetUp();
    // Reads the themes again; with `reselect` the themes selected before
    // are selected again.
    virtual void Refill(bool reselect);
    // The theme number of a row, -1 outside the list.
    int ThemeNumber(int row) const;
    void SetState(int number, int state) { m_states[number] = state; }
    int GetState(int number) const { return m_states.value(number, NotChecked); }
    // The largest theme number + 1; 1 without themes, none when the
    // numbers could not be read (the statement box has shown).
    [[nodiscard]] static std::optional<int> NextNumber(CDatabase *db);

    QString GetClipboardFormat() const override;
    void GetIcons(QList<IconId> &ids) override;
    void OnPrepareContextMenu(QMenu *popup) override;
    bool CanDoCommand(int id) override;
    void OnAdd() override;
    void OnOpen() override;
    void OnModify() override;
    void OnDelete() override;
    void OnCut() override {}
    void OnCopy() override;
    void OnPaste() override;

Q_SIGNALS:
    // The check was asked for (the open command).
    void checkRequested();

private:
    CDatabase *m_pDatabase;
    QHash<int, int> m_states;
    QList<int> m_numbers;
};

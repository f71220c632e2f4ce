// The supply network ("供电网络") of one network period, one level at a
// time: the substations, the lines of a substation or the transformers of
// a line. An operator with the network right adds, modifies, deletes,
// cuts and pastes nodes in the latest period; anybody browses, copies and
// switches the period through the period directory. Cancel goes up one
// level and closes at the substations.
//
// As a picker (PickLowest: opening a node with children moves into them;
// PickAny: any node), OK leaves the chosen code in ChosenCode() and the
// period shown in Period(). A start code opens at that node's level with
// the node selected.
//
// Nodes travel through the clipboard under format 536: "复制" or "剪切"
// with the source database's name, the codes, and the start month of the
// period they were copied from. Pasted codes and the source database are
// checked before anything is read.
//
// The dialog does not open when the periods or the first level cannot be
// read: the notice of the failure is all the operator sees, and no period
// is made for a network that only could not be read. A level or a period
// that cannot be read later is not gone to. GUI thread only.
#pragma once

#include "CDirSheet.h"
#include "CElnet.h"

#include "toolkit/lists/CHierListDlg.h"

class QLabel;
class QPushButton;

class CPowerNetworkDlg : public CHierListDlg
{
    Q_OBJECT

public:
    enum Mode { Maintain = 0, PickLowest = 1, PickAny = 3 };

    static constexpr int kClipboardFormat = 536;

    CPowerNetworkDlg(CDatabase *database, int mode, const QString &startCode, QWidget *parent = nullptr);

    QString ChosenCode() const { return m_strParentKey; }
    const CDirSheet &Period() const { return m_period; }
    bool IsEditable() const { return m_bEditable; }

    // Whether the operator may change the shown period: he has the network
    // right and it is the latest period. Remembered for the commands.
    bool CanEdit();
    // The period directory; a period chosen there is shown from its
    // substations on.
    void OnPeriodDirectory();
    // Moves up one level; closes at the substations.
    void OnCancel() override;

    bool CanDoCommand(int id) override;
    void SetupList() override;
    bool FillList() override;
    void OnPrepareContextMenu(QMenu *popup) override;
    bool IsCommandEnabled(int id) override;
    void GetIcons(QList<IconId> &icons) override;
    int GetClipboardFormat() const override { return kClipboardFormat; }
    bool IsValidKey(const QString &key) override;
    bool CanPasteBelow(const QString &key) override;
    bool IsLowestLevel(const QString &key) override;
    bool CanOpen(const QString &key) override;
    QString GetParentKey(const QString &key) override;
    bool EditItem(QString *key, bool add) override;
    bool CanDelete(const QString &key) override;
    void DeleteItem(const QString &key) override;
    bool PasteItem(CDatabase *source, const QString &key, QString *newKey, bool cut) override;
    bool CanCut() override;
    void CopyToClipboard(bool cut) override;
    int GetClipboardItems(QStringList &keys, bool *cut) override;
    bool BeforeInitList() override;

private:
    // The node of the shown period with that code.
    CElnet Node(const QString &code) const;
    // Codes of nodes and a period's start month, as a clipboard must
    // carry them.
    static bool AreNodeCodes(const QStringList &codes);
    void ShowPeriod();
    void UpdateButtons();
    QPushButton *AddButton(const QString &text, int id);

    CDirSheet m_period;
    QString m_strClipboardPeriod;
    bool m_bEditable = false;
    QString m_strStartMonth;
    QLabel *m_parent;
    QLabel *m_startMonth;
    QPushButton *m_add;
    QPushButton *m_modify;
    QPushButton *m_delete;
    QPushButton *m_close;
};

// The page of a form module in the template box: one row per entry of the
// module's templates (templates in registration order, each template's
// entries in order, so that a row's index is the entry's running index),
// with the entry's icon and a check that shows whether the operator holds
// its right (the operator cannot tick it); an entry whose right he lacks is
// drawn greyed, and opening it tells him why. Templates that take stored
// variants list the stored forms of their kind after their registered
// entries. New and open act on the one selected entry through the module.
//
// Stored variants are added (a copy of the template's last entry), deleted,
// and pasted from the list of this or another year database of the data
// source (clipboard format 519: the source's database name, then "kind
// number" per row); document-structure files ("*.<data code>templ", the
// backup archive of a work database holding the forms chosen and their
// page settings) carry them between account sets of the same program and
// year. A new variant never takes the number of a stored form, listed or
// not. What the clipboard names is checked against the data source's own
// databases before anything is read.
//
// Stored variants that cannot be read again keep the entries read before,
// and a last row, which is no entry, says that they could not be read.
//
// The module owns the list as its window. GUI thread only.
#pragma once

#include "FormTemplEntry.h"
#include "StoredForm.h"

#include "toolkit/lists/CTqListCtrl.h"

class CAppDatabase;
class CDatabase;
class CFormDataType;
class CTqDocTemplate;
class QMenu;

class CTqTemplateList : public CTqListCtrl
{
    Q_OBJECT

public:
    static constexpr int kControlId = 1301;
    static constexpr int kClipboardFormat = 519;

    CTqTemplateList(int moduleNumber, QWidget *parent);

    // The text of the last row when the stored variants could not be read.
    static inline const QString kUnreadNote = QStringLiteral("（未能读出存储的文档模板）");

    // Reads the stored variants again and shows every entry.
    void RefillList();
    // Appends the stored variants of the template's form kind, each a copy
    // of its last entry; how many, none (nothing appended) when they could
    // not be read.
    [[nodiscard]] static std::optional<qsizetype> AppendEntriesFromTable(CTqDocTemplate *docTemplate, CDatabase *db);

    int GetSelectedKeys(QStringList &keys) override;
    void OnPrepareContextMenu(QMenu *popup) override;
    bool CanDoCommand(int id) override;
    QString GetClipboardFormat() const override;
    QString GetListIdentity() const override;
    void GetIcons(QList<IconId> &ids) override;
    void OnAdd() override;
    void OnOpen() override;
    void OnDelete() override;
    void OnPaste() override;

    // 43407: a copy of the selected template's last entry, as a stored
    // variant under a new number.
    void OnAddVariant();
    // 43410 and 43411: document-structure files.
    void OnExportStructures();
    void OnImportStructures();
    // The selected rows' stored forms into the work database; false (after
    // "没有卸出文档结构！") when none was stored.
    bool ExportSelected(CDatabase *source, CDatabase *work);
    // Every form of the work database into the target, asking before one
    // replaces an entry of the module, all of them in one transaction;
    // false when there was none to load or a store failed (then nothing
    // is stored, and the operator is told).
    bool ImportStructures(CDatabase *work, CDatabase *target);
    // The file's extension: the data code and "templ".
    static QString StructureFileExtension();

    // Selects, shows and focuses the row of the entry (kind, number).
    void SelectEntry(int kind, int number);

private:
    // A form of a structure file on its way into the database; a new
    // variant of `variantOf` when it does not replace the entry it meets.
    struct ImportedForm
    {
        StoredForm form;
        CTqDocTemplate *variantOf = nullptr;
    };
    bool PlanImport(ImportedForm &imported);
    bool StoreImported(CDatabase *target, ImportedForm &imported);

    QList<CTqDocTemplate *> Templates() const;
    CFormDataType *Module() const;
    // The entry of a row; false for a row beyond the entries.
    bool EntryOfRow(int row, FormTemplEntry *entry) const;
    void RegisterListCommands();
    // A tick the operator set or cleared is put back while the list is
    // not filling itself.
    void KeepChecks(int first, int last);
    // The database the clipboard's identity names, checked against the
    // data source's databases; null (nothing opened) for an unknown name.
    CDatabase *OpenSourceDatabase(const QString &identity, CAppDatabase &other) const;
    // The last path of group 9009, item 10 (export) or 11 (import).
    static QString LastPath(int item);
    static void RememberPath(int item, const QString &path);
    // A file of the same program and year, as a document-structure file
    // must be; false after a message.
    static bool CheckStructureFile(const QString &path, CDatabase *work);

    int m_nModuleNumber;
    bool m_bFilling = true;
    QList<int> m_rowKinds;
    QList<int> m_rowForms;
};

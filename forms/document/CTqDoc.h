// The document of every form and list: it binds a stored form definition
// to the template entry that was opened, derives from it the facts of each
// column that the grid views need, and holds the document's rows (one text
// per shown column, then any hidden cells) and the texts of the note cells
// above and below the grid.
//
// Modules derive their documents from it and override the virtual
// operations that supply a default form, opening parameters and data. A
// form document never reads or writes a file of its own: opening from a
// file is refused, and saving asks the subclass to store its data.
//
// The rows and note cells are filled while the document opens (LoadData
// and the steps around it). After that the views read them through Rows(),
// HeadNotes() and TailNotes() and change them only through SetCell,
// ResizeRows and ShiftRows, each one step on the document's undo stack;
// every change, done, undone or redone, is announced by formChanged. The
// document is modified while the stack is not at the state of the last
// save.
//
// Cell addresses outside the document are refused (false, nothing
// changed), never trusted. GUI thread only.
#pragma once

#include "CFormStruct.h"
#include "FormChange.h"
#include "forms/templates/FormTemplEntry.h"

#include "ui/Document.h"

#include <QList>
#include <QString>
#include <QStringList>

class CCaculate;
class CDatabase;
class CFormCaculate;
class CFormEditStep;
class CFormRowsStep;
class CTqDocTemplate;
class FormDocumentHost;

class CTqDoc : public Document
{
    Q_OBJECT

public:
    // The local parameter group of the document parameter lists.
    static constexpr int kParamGroup = 9000;
    // Hints to the views: the data were stored, the form changed (the
    // first view sets its current cell again).
    enum UpdateHint { HintDataSaved = 0x4301, HintFormChanged = 0x4302 };

    // What the document keeps of one form column, taken from its
    // descriptor, widths and decimals.
    struct ColumnFacts
    {
        QString alignment;
        QString valueType;
        int editWidth = 0;
        int maxDecimals = 0;
        int minDecimals = 0;
        int kind = 0;
        int scale = 0;
        int total = 0;
        QString formula;
    };

    // One row of note cells on one side: the indexes of its notes that are
    // cells (in note order), their texts, and one "0" per cell.
    struct NoteRow
    {
        QList<int> notes;
        QStringList texts;
        QString flags;
    };

    explicit CTqDoc(QObject *parent = nullptr);
    ~CTqDoc() override;

    // Document slots.
    virtual void SetTitle(const QString &ignored);
    bool onOpenDocument(const QString &path) override;
    void onCloseDocument() override;
    bool saveModified() override;
    virtual bool DoFileSave();

    // Binding and loading the form.
    virtual void AttachForm();
    virtual void LoadDocParams() {}
    // The stored form of the document's kind and number, or the default
    // one, stored when there is none; false, the document's form as it
    // was and nothing stored, when the stored form could not be read.
    virtual bool LoadForm();
    virtual void InitDefaultForm(CFormStruct &form) {}
    virtual void BuildDefaultColumns(CFormStruct &form) { ChooseColumns(form); }
    virtual void AdjustForm(CFormStruct &form) {}
    virtual void ChooseColumns(CFormStruct &form);
    // 0 not chosen, 1 chosen, 2 keep as stored.
    virtual int IsDefaultColumn(const CFormStruct &form, int column) { return 2; }
    virtual void BuildDefaultNotes(CFormStruct &form) {}
    virtual bool IsReadOnly() const { return true; }
    // False cancels the opening.
    virtual bool AskOpenParams(bool withData) { return true; }
    virtual void InitEmptyRows() { AppendBlankRow(); }
    virtual void LoadData() {}
    // Computed columns (kind 2): CompileFormulas fills the shown ordinals
    // of the computed columns and their prepared formulas, in the order of
    // their rank prefixes (column order among equal ranks), and gives the
    // evaluator one variable per shown column; false when there is nothing
    // to compute or a formula is malformed (shown to the operator).
    // CalcRow computes one row in place, each result seen by the later
    // formulas; a formula that fails leaves its cell empty.
    virtual bool CompileFormulas(CFormCaculate &evaluator, QList<int> &ids, QStringList &formulas);
    virtual void CalcRow(CFormCaculate &evaluator, const QList<int> &ids, const QStringList &formulas,
                         QStringList &row);
    virtual void CalcAllRows();
    virtual void FormatNumberColumns();
    virtual int MakeBlankRow(QStringList &row, QString &flags) const;
    virtual void AppendBlankRow();
    // Whether a row holds no text at all, as the blank row a form keeps
    // for typing: no data.
    static bool IsBlankRow(const QStringList &row);
    virtual void BuildDefaultColumnHeads(CFormStruct &form);
    virtual void OnFormLoaded(CFormStruct &form) {}
    virtual void AddColumnHeads(CFormStruct &form, const QList<int> &fieldIds);
    virtual bool SaveDocData(bool saveAs) { return true; }
    // Empties the prompt; true (with a prompt, or the default one) asks
    // before closing. By default: whether the document is modified.
    virtual bool IsDataModified(QString &prompt);
    // Area "TEXT" is the grid (a column beyond the shown ones is a hidden
    // cell, "STRING" of width 0), "HEAD" the head note cells, "FOOT" (or
    // "TAIL") the tail note cells. False for any other address.
    virtual bool GetCell(int row, int column, const QString &area, QString &text, QString &valueType, int &width,
                         int &decimals) const;
    // Writes the cell as one undo step that returns the caret to `caret`
    // (where it stood before the edit); no step when the text is the same.
    virtual bool SetCell(int row, int column, const QString &area, const QString &text, int caret = 0);
    // Blank rows appended at the end, or rows removed from it (one blank
    // row stays at least), as one undo step.
    virtual void ResizeRows(int change);
    // One undo step; false, nothing moved, when the rows named lie outside
    // the document.
    virtual bool ShiftRows(int end, int position, int count);
    virtual QString GetDefaultTextFileName() const;
    virtual bool CanShowProperties() { return true; }
    // The properties sheet and the save-as-text wizard, run by commands
    // 43405 and 43409; the form framework's dialogs fill them in.
    virtual void RunPropertiesSheet();
    virtual void RunSaveAsTextWizard();
    // The form's definition and rows again after its properties changed
    // and were stored under the form number given.
    void ReloadForm(int nForm);
    // The rows of a document just framed or reloaded: its data, or the
    // blank rows of an empty form.
    void FillRows(bool withData);

    // The document's default columns (or notes) in place of the form's.
    // Subclasses build them on an empty list; a document without defaults
    // of its own only chooses the form's columns again (or keeps its notes).
    void TakeDefaultColumns(CFormStruct &form);
    void TakeDefaultNotes(CFormStruct &form);

    bool UpdateReadOnly();
    // The shown ordinal of the first chosen column with the data-field id,
    // -1 when none; `form` defaults to the document's own.
    int GetChosenColumnOrdinal(int fieldId, const CFormStruct *form = nullptr) const;
    // The index of the first column with the data-field id, -1 when none.
    int FindColumnById(int fieldId, const CFormStruct *form = nullptr) const;
    // The title shown for an entry name: at most 30 GBK bytes, a longer
    // name cut to 28 bytes and "...".
    static QString ShownName(const QString &name);
    // The column's name: its descriptor up to the first "/".
    static QString ColumnName(const CFormColumn &column);
    // Writes each range of shown columns "#cA:B" as their sum
    // "(#cA+...+#cB)"; a range running past the shown columns stops at the
    // first column that does not exist, which fails all the same.
    QString ExpandColumnRanges(const QString &formula) const;

    // What the opening template gives the document before AttachForm,
    // the year database it reads its form and data from among them.
    CDatabase *m_pDatabase = nullptr;
    CTqDocTemplate *m_pTemplate = nullptr;
    // The template's host, which gave the database; it names the main
    // window the document's frames are in.
    FormDocumentHost *m_pHost = nullptr;
    int m_nModuleNumber = 0;
    int m_nFormKind = 0;
    FormTemplEntry m_entry;
    bool m_bWithData = false;
    // The template's document parameter list (shared by its documents);
    // the document's own list while no template gives one.
    QStringList *m_pDocParams = &m_ownParams;
    // Whether that list is the one stored in the local file (read when the
    // form was attached, or taken from a document that read it): one that
    // could not be read is not written back.
    bool m_bDocParamsRead = false;

    bool m_bReadOnly = true;
    CFormStruct m_form;
    int m_nShownCount = 0;
    int m_nHiddenCount = 0;
    QList<int> m_shownWidths;
    QList<int> m_shownColumns;
    QList<ColumnFacts> m_columnFacts;

    const QList<QStringList> &Rows() const { return m_rows; }
    const QStringList &RowFlags() const { return m_rowFlags; }
    const QList<NoteRow> &HeadNotes() const { return m_headNotes; }
    const QList<NoteRow> &TailNotes() const { return m_tailNotes; }

Q_SIGNALS:
    void formChanged(const FormChange &change);

protected:
    // Filled while the document opens; edits go through the undo stack.
    QList<QStringList> m_rows;
    QStringList m_rowFlags;
    QList<NoteRow> m_headNotes;
    QList<NoteRow> m_tailNotes;

private:
    friend class CFormEditStep;
    friend class CFormRowsStep;

    // Blank rows and their flags.
    void BlankRows(qsizetype count, QList<QStringList> &rows, QStringList &flags) const;
    void PushRowsStep(CFormRowsStep *step);
    void AnnounceChange(const FormChange &change);
    void AddCommands();
    void ClearFormLists();
    void BuildShownLists();
    bool StoreDefaultForm();
    void TakeColumnFacts();
    void ExpandFormulaMacros();
    bool PrepareFormulas(CCaculate &evaluator, QStringList &formulas, QList<int> &ranks) const;
    void BuildNoteCells(bool tail);
    // The cell at an address of GetCell, null when there is none.
    const QString *CellAt(int row, int column, const QString &area) const;
    QString *CellAt(int row, int column, const QString &area);
    bool WriteDocParams();
    void RefreshModuleList();
    void RestoreMainFrame();
    bool OtherDocumentWindowOpen() const;
    void OnFileClose();

    QStringList m_ownParams;
    bool m_bCloseConfirmed = false;
};

// Whether the chosen columns of the form (the document's own when null)
// whose data-field ids are among `fieldIds` stand side by side in shown
// order. `found` gets their ids in shown order and `first` the shown
// ordinal of the first of them (-1 when none). Without ids: false, nothing
// changed.
bool AreColumnsAdjacent(const CTqDoc &doc, const CFormStruct *form, int &first, QList<int> &found,
                        const QList<int> &fieldIds);

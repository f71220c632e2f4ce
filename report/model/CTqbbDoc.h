// The document of one open report table: a parent report or one of its
// child tables, kept in the year database (the bbInfo tables) or in report
// files (the parent's KRZ file and a child's KRD file).
//
// It holds the image the views show and a copy of it as last loaded or
// saved; a database save writes only the table groups that differ from
// that copy, as long as the copy mirrors what the database holds for the
// report. The views read the image through Image() and change it only
// through the edits below: each is one step on the document's undo stack
// (at most kUndoSteps, the oldest dropped), and each change, done, undone
// or redone, is announced by reportChanged as the cells it touched and
// what changed in them. The report is modified while the stack is not at
// the state of the last save; a save that fails leaves it so, and the
// copy as it was, so the operator is asked again. Rows or columns inserted
// or deleted since the last save are also kept as records that the save
// carries into the child tables.
//
// Reports are read from the database or from report files with their
// password questions and numbered by the save dialog. A save in place
// writes only what this window changed since it read or saved the report
// over what another workstation saved meanwhile (a save stamp in the
// database, or beside the report's files, tells), asking first when its
// changes overwrite some of that, and naming them (ReportImageMerge); in
// the database it writes the rows of those changes alone. It writes only
// into the table it read: when that report (or child table) was
// renumbered, deleted or replaced by another one, or by one loaded from a
// report-data file, since (the generations in the database tell,
// ReportStamps), the save writes nothing, says what became of it and
// keeps the changes; one that came back to its number is its own. After a
// change by hand (SQL maintenance, a restore: the year's mark, or a stamp
// that went back, tells) it compares the report as stored with what it
// read: the same, it saves; another grid or header, it writes nothing and
// says so; else it takes the change in as another workstation's save. A
// save in another window of this program is none of another
// workstation's: the windows on the same report read what it changed, and
// one with changes of its own takes that save in before it saves, asking
// first in the same way. A read that fails ends the open or the save with
// the message that said why; it is never taken for a report not there. The
// windows of other kinds of work (the restructuring of child tables, the
// report tree) are virtual operations with plain defaults that those
// windows fill in; tests answer the dialogs through them too. The questions
// to the operator (the save dialog, the file dialog, the passwords) are
// such operations as well: here each answers as a cancelled dialog would,
// and the report module's document (ReportModuleDoc, which its report
// template makes) answers them with the module's dialogs, shows a saved
// report in its report tree and adds the report-data exchange. GUI thread
// only.
#pragma once

#include "CReportCellFormat.h"
#include "CTqbbData.h"
#include "ReportChange.h"
#include "ReportCursor.h"
#include "ReportStamps.h"

#include "ui/Document.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class CBbDirItem;
class CDatabase;
class CReportEditStep;
class CTqbbDataStore;
class ReportRowWriter;
class CTqbbDocTemplate;
class CTqMainFrm;
class ReportAccount;
class ReportFileBatch;

class CTqbbDoc : public Document
{
    Q_OBJECT

public:
    // The module that owns reports and their variables.
    static constexpr int kReportModule = 3;
    // The steps that undo reaches back.
    static constexpr int kUndoSteps = 20;
    // The cell parts that typing edits.
    enum EditState { EditParentText = 0, EditFetchFormula = 1, EditAuditFormula = 2, EditChildText = 3 };
    // Modes of the save dialog that gives a new report its number.
    enum SaveMode { SaveParent = 0, SaveParentAndChild = 1 };

    // Rows or columns inserted (positive counts) or deleted (negative)
    // since the last save, 0-based start.
    struct RowColChange
    {
        int nStartCol = 0;
        int nStartRow = 0;
        int nCols = 0;
        int nRows = 0;
        bool operator==(const RowColChange &) const = default;
    };
    // Whose change stays where this window and another save changed the
    // same field, element or cell part (ReportImageMerge).
    enum class BothChanged { MineWins, TheirsWin };

    explicit CTqbbDoc(QObject *parent = nullptr);
    ~CTqbbDoc() override;

    // The account the document works in; without one there is no year
    // database, main frame or operator. The account outlives the document.
    void SetAccount(ReportAccount *account) { m_pAccount = account; }
    ReportAccount *Account() const { return m_pAccount; }
    // The template that opens the document in a window gives it its account
    // and opens the reports the document pastes.
    void OpenedBy(CTqbbDocTemplate *docTemplate);

    // Life of the document.
    bool onNewDocument() override;
    bool onOpenDocument(const QString &path) override;
    void onCloseDocument() override;
    bool saveModified() override;
    virtual bool IsModified() const;
    virtual bool DoFileSave();
    // Saves in the document's storage. Database: a negative number asks
    // the save dialog for one, else the report is written under it. Files:
    // an empty path asks for the parent file, else the known files are
    // written. A report opened read-only is refused with a message, whatever
    // the commands' states say.
    virtual bool DoSave(const QString &path, int number);

    // The title: "新报表", "(nNo)name" or "(nNo)name\sub" in the database,
    // the file name in files, whose path then goes to the top of the
    // application's recent-file list; the arguments are not used.
    virtual void SetPathName(const QString &path, bool addToRecent);
    // Cut to 28 GBK bytes and "..." when longer than 30.
    virtual void SetTitle(const QString &title);
    static QString ShownTitle(const QString &title);

    // The report as the views read it, and as last loaded or saved.
    const CTqbbData &Image() const { return m_current; }
    const CTqbbData &SavedImage() const { return m_saved; }
    // Puts a report that was read (or made) in place of the image, its
    // variables included; the undo history goes. The loaders use it.
    void LoadImage(const CTqbbData &image);
    // Rows or columns inserted or deleted since the last save, oldest first.
    const QList<RowColChange> &RowColChanges() const { return m_rowColChanges; }

    // Edit state 0, a parent report, no fixed print rows and columns, the
    // report's default variables and no format-bar state.
    void ResetForNew();
    // The format-bar state back to 0.
    void ClearChangeState();
    // Makes the saved image a copy of the current one, variables included,
    // and the present state the saved one.
    void TakeSavedImage();
    bool HasGrid() const { return m_current.nRowNum > 0 && m_current.nColNum > 0; }
    // The cell without its child text, as a parent report keeps it.
    static QString WithoutChildText(const QString &cell);
    bool IsSaveAllowed() const { return HasGrid() && !m_bReadOnly; }
    // A report not stored yet: in the database without a number, in files
    // without a parent report file.
    bool IsNeverStored() const { return m_bInDatabase ? nNo < 0 : m_strParentPath.isEmpty(); }

    // Writes the child data file of a child table and, for a parent report
    // or with `withParent`, the parent report file without child values.
    // A read-only document writes nothing and gives false. False too when
    // a file could not be written (the writer said why); the changes are
    // then kept.
    bool SaveToFiles(bool withParent);
    // The parent texts of every row, codes removed, a blank one replaced by
    // the child text, cells joined by TAB, one line per row, GBK. False
    // when the file could not be written.
    bool WriteText(const QString &path) const;

    // Cell parts. A cell text joins up to four parts with 0x01: parent
    // text, fetch formula, audit formula and child text, missing trailing
    // parts counting as empty; the part typed into is the edit state. Only
    // the parent text keeps attribute codes, the others are stored visible.
    // A cell outside the grid, or a part outside 0 to 3, reads as "" and is
    // not written.
    static constexpr int kCellParts = 4;
    // One part as the editor works on it: other parts than the parent text
    // come behind the parent text's leading codes, so they take its font.
    QString GetCellPart(int column, int row, int part) const;
    // The text the cell shows in the current edit state; with
    // `formatNumbers` a number in a numeric cell is shown in its decimals.
    QString GetCellShowText(int column, int row, bool withCodes, bool formatNumbers) const;
    // One part of a cell text, the parent text standing in for an empty one.
    static QString ExtractCellPart(const QString &cellText, int part, bool withCodes);
    // Stores `text` into the current part of the cell as one undo step;
    // false when refused.
    bool SetCellText(int column, int row, const QString &text);
    // As SetCellText for typing: the steps of one cell merge until the
    // typing run is closed (by the views when the caret leaves the cell or
    // another edit begins).
    bool TypeCellText(int column, int row, const QString &text);
    void CloseTypingStep();
    // Stores `text` as part `part` of `cellText`: a cell with a visible
    // parent text (commas aside) holds no child text.
    static bool PutCellPart(QString &cellText, const QString &text, int part);
    // Whether typing in the current edit state can change the cell: in the
    // child-text state a cell whose parent text shows holds no child text.
    bool TakesTyping(int column, int row) const;
    static QString GetVisibleText(const QString &text);
    // The leading codes of `source` followed by `text`.
    static QString PrefixLeadingCodes(const QString &source, const QString &text);
    // One part without codes; "" when the cell text has no such part.
    static QString GetPartVisibleText(const QString &cellText, int part);
    // One part of every cell without codes, row-major.
    void GetCellPartArray(QStringList &parts, int part) const;
    // Writes one part of every cell from a row-major array, the parent
    // texts keeping their leading codes, as one undo step; refused unless
    // the array has one element per cell.
    bool SetCellPartArray(const QStringList &parts, int part);
    // The same into an image (an edit being built); false, with the image
    // unchanged, unless the array has one element per cell.
    static bool PutCellPartArray(CTqbbData &image, const QStringList &parts, int part);
    bool GetCellFormat(int column, int row, CReportCellFormat &format) const;

    // Edits that the views build on a copy of Image(). ApplyEdit takes the
    // cell texts and the size and format arrays of `edited` as one undo
    // step; other fields are not read. Refused when the grid or an array
    // has another size in `edited`.
    bool ApplyEdit(const CTqbbData &edited);
    // Rows or columns inserted or deleted: `edited` becomes the image as a
    // whole, and `change` a record for the next save. Refused when the
    // change is none or `edited` does not hold together.
    bool ChangeStructure(const CTqbbData &edited, const RowColChange &change);
    // The current cell and caret, and the edit state, as the views switch
    // them; no edit (the cursor travels with the report but leaves it
    // unmodified).
    void MoveCursor(int column, int row, int caret);
    void SetEditState(int state);
    ReportCursor Cursor() const { return ReportCursor::Of(m_current); }
    // The whole cursor with the selection; no edit. The notice names the
    // current cells and, when the selection changed, the cells selected
    // before and after.
    void SetCursor(const ReportCursor &cursor);
    // Settings of the report that are no edit of its grid: the zoom, the
    // print scale, the page, the passwords and the summary script of
    // `edited` become the report's.
    // No undo step; the report is modified from then on (undo does not
    // take a setting back). Ignored for a read-only report.
    void ChangeSettings(const CTqbbData &edited);
    // The page settings of `edited` alone (paper, margins, fixed area,
    // order, print scale and page breaks), which a read-only report takes
    // too, without becoming modified: they decide how it prints.
    void ChangePageSettings(const CTqbbData &edited);
    // The zoom (percent), a setting like those above, which a read-only
    // report takes too (without becoming modified): it only changes the
    // look on the screen. False when it is the zoom in force.
    bool SetZoom(int percent);
    // The report's variables, a setting like those above.
    void SetVariables(const CReportVarSet &variables);
    // A child table opened before it is stored gets the name and reporting
    // number its directory row will have; it counts as changed until saved.
    void NameNewChild(const QString &title, const QString &reportingNo);

    // The loader of the document's storage, with its password questions.
    virtual bool LoadReport(const QString &path);
    // Report nNo (with the values of child table sSubNo) of the year
    // database; a password that is not given stops it, a modify password
    // not given may open the report read-only.
    bool LoadFromDatabase();
    // A parent report file "*.KRZ" (a new one when it does not exist yet)
    // or a child table's data file "*.KRD" with the parent report file it
    // belongs to.
    bool LoadFromFiles(const QString &path);
    // The save dialog, shown with the window's name and reporting numbers
    // in `parent` and (for a child table) `child`: on OK the directory
    // entries it shows, the report's number, name and reporting number,
    // and the child table's sub-number, title and reporting number; here
    // false, as on Cancel. A dialog that looks at what stands under the
    // number notes its stamp (NoteChosenStamp): the save then writes over
    // nothing stored there since.
    virtual bool RunSaveDialog(int mode, CBbDirItem &parent, CBbDirItem &child);
    void NoteChosenStamp(const ReportStamp &stamp) { m_chosenStamp = stamp; }
    // The question for a report's password, shown with `label`: true when
    // it was given; here false, as on Cancel.
    virtual bool RunPasswordDialog(const QString &label, const QString &password);
    // Saves after rows or columns were inserted or deleted: the stored
    // child tables of the report (in the database, or the data files of
    // the parent report file) take the same changes, together with the
    // report's save. While another window shows the report or one of its
    // child tables, nothing is saved. A child table that cannot take the
    // changes is named in a message, and then nothing at all is written.
    virtual bool RestructureAndSave();
    // True, after listing them, when other windows show this report or a
    // child table of it.
    bool CheckOtherOpenDocuments() const;
    // Whether `other` is another document on this report or one of its
    // child tables, in the same storage.
    bool ShowsSameReport(const CTqbbDoc &other) const;
    // Applies row and column changes, in order, to the cell texts of an
    // image holding one child table's values, which must then have
    // `columns` and `rows`. 0 when it does; else -1 the cells do not fill
    // the grid, -2 a change whose column and row counts have opposite
    // signs, -3 a start outside the table, -4 a deletion reaching past it
    // (the image then unchanged), -5 other counts in the end.
    static int ApplyRowColumnChanges(const QList<RowColChange> &changes, CTqbbData &image, int columns, int rows);
    // Shows the saved report in the report tree, selected; here nothing
    // (there is no tree).
    virtual void ShowSavedReport();
    // Fills the report tree again after the directory changed; here
    // nothing.
    virtual void RefreshReportTree();
    // The file dialog for saving; an empty path when cancelled, as here.
    virtual QString ChooseSaveFile(const QString &defaultName, const QString &filter, const QString &suffix);

    bool m_bOnlyChanged = true;
    bool m_bPrintByRows = false;
    bool m_bPrintByColumns = false;
    // Format-bar state of the current cell and what the views keep here.
    bool m_bBold = false;
    bool m_bItalic = false;
    bool m_bUnderline = false;
    int m_nHorzAlign = 0;
    int m_nVertAlign = 0;
    double m_dScreenPixelsPerUnit = 0;
    double m_dPrinterPixelsPerUnit = 0;
    // The cell part the views show and type into (SetEditState); undo and
    // redo return to the one of their step.
    int m_nEditState = EditParentText;
    QString m_strParentPath;
    QString m_strChildPath;
    bool m_bIsChild = false;
    bool m_bReadOnly = false;
    bool m_bInDatabase = false;
    int nNo = -1;
    QString sSubNo;

Q_SIGNALS:
    void reportChanged(const ReportChange &change);

private:
    friend class CReportEditStep;

    // The account's year database and main frame; null without them.
    CDatabase *Database() const;
    CTqMainFrm *MainFrame() const;
    bool IsAdministrator() const;
    bool StoreCellText(int column, int row, const QString &text, bool typing);
    void Push(std::unique_ptr<CReportEditStep> step);
    // A record of rows or columns, cancelling the newest one when it undoes
    // that (a change undone before the save it would go to).
    void AddRowColChange(const RowColChange &change);
    // Makes the edit state, current cell and caret those of a step.
    ReportChange ReturnTo(int editState, int column, int row, int caret);
    void AnnounceChange(const ReportChange &change);
    // Copies the page settings of `edited` into the image.
    void TakePageSettings(const CTqbbData &edited);
    void AddCommands();
    // The report directory's commands on the table shown (CTqbbDocDirectory).
    void AddDirectoryCommands();
    bool IsStoredTable() const;
    void MakeChildTables(int command);
    void PasteCopied(bool structure);
    void SwitchStorage(bool database);
    QString DatabaseTitle() const;
    QString CloseQuestion() const;
    bool SaveToDatabase(int number);
    // Whether report nNo has its header row in the database; false when
    // that could not be read (the statement box was shown).
    bool IsStoredInDatabase(bool &stored) const;
    // The table this window read or last saved in the database, as its
    // writes claim it.
    ReportClaim Claim() const;
    // Tells that the save wrote nothing, and what became of the table
    // (`what`: how the message goes on after "在打开以后"), with the advice
    // to open it where it stands now (`movedTo`: "表号8的报表"), or, where
    // it is gone, to keep the window's report with "另存为".
    void TellNotSaved(const QString &what, const QString &movedTo = QString()) const;
    void TellFate(const ReportFate &fate) const;
    // The report's rows went from its number past the store (`anotherHere`:
    // another report's rows are there now): where they went, as far as the
    // store finds them.
    void TellGoneByHand(bool anotherHere) const;
    // The question of what the window's changes overwrite; its answer,
    // none for 取消.
    static std::optional<BothChanged> AskOverwrite(const QString &heading, const QString &whose,
                                                              const QStringList &overwritten);
    static void TellNotKept(const QStringList &overwritten);
    // Whether a save with these arguments writes the report where the
    // saved image came from.
    bool SavesInPlace(const QString &path, int number) const;
    // Takes the save of another window of this program into this one
    // before its own save, after the operator agreed when its changes
    // overwrite some of it; false when he did not.
    bool TakeOtherWindowSave();
    // The window shows `merged` (this window's changes over another save)
    // with its row and column records, and `stored` becomes the image as
    // saved, what the storage holds.
    void TakeInOtherSave(const CTqbbData &merged, const CTqbbData &stored);
    // Who changed the report since this window read or saved it.
    enum class ChangedBy { OtherWorkstation, Hand };
    // What became of another workstation's save of the report (or of a
    // change by hand) since this window read or saved it (`stored`).
    enum class OtherSave {
        // this window's changes lie over it, and the save goes on
        TakenIn,
        // they overwrite some of it, and the operator agreed (after the
        // hold was released): the save begins again
        Agreed,
        // the operator did not agree, or it inserted or deleted rows or
        // columns, which its child tables followed (after the hold was
        // released, with the message)
        Refused,
    };
    // `answer`: how the operator answered for this very save already (none
    // when he was not asked), which a question sets; `release` ends the
    // hold of the save before any message.
    OtherSave TakeInOtherWorkstationsSave(const CTqbbData &stored, std::optional<BothChanged> &answer,
                                          const std::function<void()> &release,
                                          ChangedBy by = ChangedBy::OtherWorkstation);
    // After a save refused because the table changed since it was claimed:
    // the table as stored now taken in (or, when it is what this window
    // read, just its stamp), so that the save goes on; false after the
    // message that says why it does not. `whole`: the next write is to
    // write the table whole.
    bool TakeInChangedTable(const ReportWrite &refused, ReportClaim &claim, bool &whole);
    // The table as the files hold it now: whether the report is there;
    // none when it could not be read (the message said why).
    [[nodiscard]] std::optional<bool> ReadStoredFiles(CTqbbData &stored) const;
    // Puts the values of a child table's data file into part 3 of the
    // image's cells, as far as both grids reach.
    static void PutChildValues(CTqbbData &image, const CTqbbData &values);
    // With `restructure` the child tables take the row and column changes
    // in the same transaction, and the report is written whole. Under the
    // report's lock it writes into the table this window read, or into a
    // number the save dialog gave, as a new report there, a child table's
    // report then with the directory entry `newParent`.
    bool WriteToDatabase(bool restructure = false, const CBbDirItem *newParent = nullptr);
    bool SaveIntoFiles(const QString &path);
    // Begins the batch of the report's files, taking in first what another
    // workstation saved of them since this window read or saved them.
    bool BeginFileSave(ReportFileBatch &files);
    // Writes the table as it stands into its storage.
    bool SaveTable();
    void AfterDatabaseSave();
    bool SaveFilesWith(ReportFileBatch &files, bool withParent);
    CTqbbData ChildValues() const;
    CTqbbData ParentImage() const;
    // The restructuring: 0, or the error code for the table `name`.
    int RestructureDatabaseChildren(const ReportRowWriter &store, QString &name) const;
    bool RestructureFiles();
    bool RestructureFolder(const QString &folder, ReportFileBatch &files) const;
    bool RestructureDataFile(const QString &path, ReportFileBatch &files) const;
    // Applies the changes to the cell texts of an image holding one child
    // table's values; 0, or the error code.
    int ApplyRowColumnChanges(const QString &name, CTqbbData &image) const;
    // The child table's message, and that the report was not saved.
    void ReportRestructureError(const QString &name, int code) const;
    void OnSaveAsText();
    QString DefaultTextFileName() const;
    // Whether two images of tables of one report show the same report:
    // the same but for each table's title, reporting number, child values
    // and cursor.
    static bool HaveSameParent(const CTqbbData &a, const CTqbbData &b);
    // After a save that moved the save counter from `before` to this
    // window's: the other windows of this program on the report count it
    // as their own, and one that shows what it changed reads it, unless it
    // holds changes of its own; that one takes the save in at its own save.
    void ShareSave(int before);
    void TakeParentOf(const CTqbbDoc &saved);
    // The report of the document's storage: "nNo\sub" in the database
    // ("" without a number), the parent report file in files.
    QString StorageKey() const;
    // The saved image mirrors what the storage holds for the report.
    bool IsSavedInPlace() const { return !m_savedKey.isEmpty() && m_savedKey == StorageKey(); }
    // The save stamp of the parent report file's batch, read when the
    // report's files are read.
    void TakeFileStamp();
    // Asks for a report password; true when it is empty or was given.
    bool AskPassword(const QString &label, const QString &password);
    // Report nNo (with the values of child table sSubNo) and its stamp, of
    // one moment (or, while saves keep coming between the reads, a save
    // counter older than the report); false when the report is not there or
    // could not be read.
    // `listed`: a child table has its directory row.
    bool ReadWithStamp(CTqbbData &image, ReportStamp &stamp, bool &listed) const;

    ReportAccount *m_pAccount = nullptr;
    CTqbbDocTemplate *m_pTemplate = nullptr;
    CTqbbData m_current;
    CTqbbData m_saved;
    QList<RowColChange> m_rowColChanges;
    // The report the saved image mirrors (StorageKey when it was taken).
    QString m_savedKey;
    // Typing steps of the same run may merge.
    int m_nTypingRun = 0;
    // The save counter of the report as it was read or last saved here.
    int m_nSaveStamp = 0;
    // The number of the report this window read or last saved in the
    // database (-1: none), and the report's (the child table's) generations
    // and the year's mark of changes by hand there then.
    int m_nStampedNo = -1;
    // The child table had its directory row when read or saved (a new
    // one has none until its first save).
    bool m_bListed = true;
    ReportStamp m_stamp;
    // The stamp of the number the save dialog gave, as the dialog found it
    // (NoteChosenStamp), else as it was right after; none when the save
    // writes under the window's own number.
    std::optional<ReportStamp> m_chosenStamp;
    // Another window of this program saved changes to the report while
    // this one held changes of its own: the report as it saved it.
    bool m_bSavedInOtherWindow = false;
    CTqbbData m_otherWindowSave;
};

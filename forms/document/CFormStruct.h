// The stored definition of a form or list: title, columns, column-head
// word blocks and head and tail notes, keyed by form kind (nFlag, one per
// document template) and form number (nForm, the stored variants of a
// kind), and its reading and writing in the year database's tables
// TqFormList, TqFormFormula, TqFormTopWord and TqFormHeadNote.
//
// Statements go through ExecSql and CTqDbRd: a failing one shows the
// statement error box. Each Save* replaces its table's rows of the key as
// one transaction (or within the caller's), so a failure keeps the rows
// stored before; on the server the writers of one form wait for each other,
// by a lock taken first in the transaction. A text wider than its column
// (in GBK bytes) is refused with a message before any row is touched.
#pragma once

#include "CFormColumn.h"
#include "CFormHeadNote.h"
#include "CFormTopWord.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <optional>

class CDatabase;

class CFormStruct
{
public:
    // Width of the stored title (page-sum marker included), in GBK bytes.
    static constexpr int kTitleWidth = 200;

    CFormStruct() = default;
    CFormStruct(const CFormStruct &) = default;
    CFormStruct &operator=(const CFormStruct &) = default;
    virtual ~CFormStruct() = default;

    void SetKeys(CDatabase *db, int flag, int form);

    // Whether the TqFormList row of the key exists (nOpen, nTopNum and the
    // title taken from it), nOpen, nTopNum, title and page-sum flag cleared
    // when not; none, cleared so, when it could not be read (the
    // statement's message has shown).
    [[nodiscard]] std::optional<bool> LoadListRow();
    // Each empties its array and reads the key's rows; returns the count,
    // none when they could not be read.
    [[nodiscard]] std::optional<qsizetype> LoadColumns();
    [[nodiscard]] std::optional<qsizetype> LoadTopWords();
    [[nodiscard]] std::optional<qsizetype> LoadHeadNotes();
    // The list row and, when it is stored, the rest of the definition:
    // whether it is stored; none when it was not read whole (after the one
    // message of the read that failed).
    [[nodiscard]] std::optional<bool> LoadDefinition();

    // The whole definition, replacing the key's rows of the four tables,
    // all or nothing.
    bool StoreDefinition();
    // Each replaces the key's rows of its table by the array, in order.
    bool SaveColumns();
    bool SaveTopWords();
    bool SaveHeadNotes();

    // The title as stored: a leading TAB marks page totals summed per page.
    QString GetStoredTitle() const;
    void SetStoredTitle(const QString &stored);
    // The GBK bytes the title (sFna) may take beside the marker.
    int TitleWidth() const;

    // The largest note row + 1 among the notes of one side that overlay
    // printing prints (every note of the side when `all`); 0 for none.
    int GetNoteRowCount(bool tail, bool all) const;

    // Makes nForm the single listed variant of the kind, storing this
    // definition as form 0 when the kind has none stored; false, nothing
    // written, when the kind's forms could not be read.
    bool SelectOpenForm();
    // SelectOpenForm, then LoadDefinition; none when either could not read.
    [[nodiscard]] std::optional<bool> SelectOpenFormAndLoad();

    // Compares everything but the database.
    bool IsEqual(const CFormStruct &other) const;
    bool IsDifferent(const CFormStruct &other) const { return !IsEqual(other); }

    // The name of the lock that serialises the writers of the stored form
    // (flag, form), taken first in each transaction that writes it.
    static QString LockKey(int flag, int form);

    CDatabase *m_pDatabase = nullptr;
    int nFlag = 0;
    int nForm = 0;
    QString sFna;
    int nOpen = 0;
    int nTopNum = 0;
    bool bPageSum = false;
    QList<CFormColumn> m_columns;
    QList<CFormTopWord> m_topWords;
    QList<CFormHeadNote> m_headNotes;

private:
    QString KeyCondition() const;
    // Each false, with a message, when a text is wider than its column.
    bool TitleFits() const;
    bool ColumnsFit() const;
    bool TopWordsFit() const;
    bool HeadNotesFit() const;
    // Deletes the key's rows of the table and inserts one row per list of
    // values (of the columns after the key), all or nothing.
    bool ReplaceRows(const QString &table, const QStringList &columns, const QList<QVariantList> &rows);
    bool StoreAsFirstForm();
};

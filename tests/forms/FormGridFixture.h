// A form document held in memory (no database) and its form view in a
// window of a fixed size, with the keys, clicks and clipboard the grid
// tests drive it with.
//
// The document has four shown columns: a name (MDBSTRING, 10 bytes), a count
// (NUMBER), an amount (NUMBER, 2 decimals) and a remark (MDBSTRING, 4 bytes),
// a title with two column-head rows, one head row of two note cells, an
// empty head row, one foot row of one note cell and a page-number note.
#pragma once

#include "TestText.h"
#include "forms/document/CTqDoc.h"
#include "forms/view/CForthView.h"
#include "toolkit/desktop/ClipboardText.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QUndoStack>

#include <memory>

#include <gtest/gtest.h>

struct GridColumnSpec
{
    const char *name;
    const char *type;
    const char *align;
    int width;
    int decimals;
    // How the totals row takes the column: T and K of its descriptor, and
    // the formula of a computed column.
    int total = 0;
    int kind = 0;
    const char *formula = "";
};

class GridTestDoc : public CTqDoc
{
public:
    GridTestDoc(const QList<GridColumnSpec> &columns, int rows, bool writable) : m_bWritable(writable)
    {
        m_nFormKind = 250;
        m_form.nFlag = 250;
        m_form.sFna = u8("测试报表");
        m_form.nTopNum = 2;
        int ordinal = 0;
        for (const GridColumnSpec &spec : columns) {
            CFormColumn column;
            column.Set(CFormColumn::kChosen + ordinal + 1, spec.width * 100 + spec.width, 0, spec.decimals,
                       u8(spec.name) + u'/' + QString::fromLatin1(spec.type) + u'/' + QString::fromLatin1(spec.align)
                           + QStringLiteral("/10/0/"));
            m_form.m_columns.append(column);
            ColumnFacts facts;
            facts.alignment = QString::fromLatin1(spec.align);
            facts.valueType = QString::fromLatin1(spec.type);
            facts.editWidth = spec.width;
            facts.maxDecimals = spec.decimals;
            facts.total = spec.total;
            facts.kind = spec.kind;
            facts.formula = QString::fromUtf8(spec.formula);
            m_columnFacts.append(facts);
            m_shownColumns.append(ordinal);
            m_shownWidths.append(spec.width);
            CFormTopWord head;
            head.Set(ordinal + 1, 2, ordinal + 1, 2, u8(spec.name));
            m_form.m_topWords.append(head);
            ++ordinal;
        }
        CFormTopWord group;
        group.Set(1, 1, ordinal, 1, u8("项目"));
        m_form.m_topWords.append(group);
        m_nShownCount = ordinal;
        for (int r = 0; r < rows; ++r) {
            m_rows.append(QStringList(ordinal, QString()));
            m_rowFlags.append(QString(ordinal, u'0'));
        }
        AddNote(false, 0, 1010, true, u8("单位"), QString());
        AddNote(false, 0, 1050, true, u8("日期"), QString());
        AddNote(true, 0, 1020, true, u8("制表"), QString());
        AddNote(true, 0, 70, false, u8("页码"), QString());
        // An empty head row between the cells and the column heads.
        AddNote(false, 1, 90, false, u8("说明"), u8("单位：元"));
        m_headNotes.append(NoteRow{});
    }

    bool IsReadOnly() const override { return !m_bWritable; }
    bool SaveDocData(bool) override { return true; }

    void SetRowTexts(int row, const QStringList &texts) { m_rows[row] = texts; }
    void SetNote(bool tail, int cell, const QString &text) { (tail ? m_tailNotes : m_headNotes)[0].texts[cell] = text; }

private:
    void AddNote(bool tail, int row, int percent, bool cell, const QString &name, const QString &words)
    {
        CFormHeadNote note;
        note.Set(tail, row, percent, true, cell, name, words);
        m_form.m_headNotes.append(note);
        if (!cell)
            return;
        QList<NoteRow> &rows = tail ? m_tailNotes : m_headNotes;
        if (rows.size() <= row)
            rows.resize(row + 1);
        rows[row].notes.append(int(m_form.m_headNotes.size()) - 1);
        rows[row].texts.append(QString());
        rows[row].flags += u'0';
    }

    bool m_bWritable;
};

// The four columns of the grid tests.
inline QList<GridColumnSpec> GridColumns()
{
    return {{"名称", "MDBSTRING", "LEFT", 10, 0},
            {"数量", "NUMBER", "RIGHT", 8, 0},
            {"金额", "NUMBER", "RIGHT", 10, 2},
            {"备注", "MDBSTRING", "LEFT", 4, 0}};
}

class FormGridFixture : public testing::Test
{
protected:
    using Cell = CTqFormView::Cell;

    // A document of `rows` rows, each "名称N" in the first column, in a
    // view of 800 x 480 pixels.
    void Open(int rows, bool writable, const QList<GridColumnSpec> &columns = GridColumns())
    {
        doc = new GridTestDoc(columns, rows, writable);
        for (int r = 0; r < rows; ++r) {
            QStringList texts(columns.size(), QString());
            texts[0] = u8("名称%1").arg(r);
            doc->SetRowTexts(r, texts);
        }
        doc->undoStack()->clear();
        view.reset(MakeView(doc));
        view->resize(800, 480);
        view->onInitialUpdate();
        view->show();
        view->setFocus();
        QApplication::processEvents();
    }
    // The view the document opens in.
    virtual CForthView *MakeView(GridTestDoc *document) { return new CForthView(document); }
    void TearDown() override
    {
        view.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    bool Key(int key, Qt::KeyboardModifiers modifiers = {}, const QString &text = {})
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(view.get(), &press);
        return press.isAccepted();
    }
    void Type(const QString &text)
    {
        for (QChar c : text)
            Key(c.unicode() < 128 ? int(c.toUpper().unicode()) : Qt::Key_unknown, {}, QString(c));
    }
    // A press and release at a client point.
    void Click(const QPoint &at, Qt::KeyboardModifiers modifiers = {})
    {
        Mouse(QEvent::MouseButtonPress, at, modifiers);
        Mouse(QEvent::MouseButtonRelease, at, modifiers);
    }
    void Mouse(QEvent::Type type, const QPoint &at, Qt::KeyboardModifiers modifiers = {})
    {
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, view->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          buttons, modifiers);
        QApplication::sendEvent(view.get(), &event);
    }
    // The middle of a cell on the client.
    QPoint CellPoint(int row, int col, const QString &area = QStringLiteral("TEXT"))
    {
        return view->GetCellRect(row, col, area, nullptr).center() - QPoint(view->ScrollX(), view->ScrollRow());
    }
    QString Text(int row, int col) const { return doc->Rows().value(row).value(col); }
    Cell Current() const { return view->CurrentCell(); }
    void Go(int row, int col, const QString &area = QStringLiteral("TEXT"))
    {
        ASSERT_EQ(view->SetCurrentCell(row, col, 0, area, 0, 0, true), 1);
    }
    // A block from the anchor to the current cell, both in the body.
    void Select(int row1, int col1, int row2, int col2)
    {
        Go(row1, col1);
        view->SetCurrentCell(row2, col2, 0, QStringLiteral("TEXT"), 0, 0, false);
        ASSERT_TRUE((row1 == row2 && col1 == col2) || view->HasBlock());
    }
    QString Clipboard()
    {
        QString text;
        PasteTextFromClipboard(text, CF_TEXT, nullptr);
        return text;
    }

    GridTestDoc *doc = nullptr;
    std::unique_ptr<CForthView> view;
};

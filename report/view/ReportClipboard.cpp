/*
 * Turns the selected cells or characters of a report into clipboard texts and writes such texts
 * back into cells. Copied builds a plain and a coded text side by side, and Put offers them as
 * formats of one clipboard entry. On the way back Take fills both texts again, and PasteBlock
 * splits a block at the same LF and TAB that Copied puts in.
 */
#include "ReportClipboard.h"

#include "CodedText.h"
#include "ReportSelection.h"

#include "report/model/CTqbbDoc.h"
#include "text/Gbk.h"
#include "toolkit/desktop/ClipboardText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

const QString ReportClipboard::kCellsFormat = QStringLiteral("application/x-wexdol-report-cells");

namespace {

const QString kGbkText = QStringLiteral("text/plain;charset=GBK");

} // namespace

ReportClipboard::Texts ReportClipboard::Copied(const CTqbbDoc &doc)
{
    ReportCursor cursor = doc.Cursor();
    const CTqbbData &image = doc.Image();
    ReportSelection::Clamp(cursor, image.nColNum, image.nRowNum);
    Texts texts;
    if (!doc.HasGrid() || cursor.mode == ReportCursor::Cell || !cursor.extraRegions.isEmpty())
        return texts;
    const int part = doc.m_nEditState;
    if (cursor.mode == ReportCursor::Characters) {
        if (cursor.charFrom == cursor.charTo)
            return texts;
        QString text = doc.GetCellPart(cursor.column, cursor.row, part);
        texts.plain = CodedText::TakeSelected(text, cursor.charFrom, cursor.charTo);
        return texts;
    }
    const CTqbbData::Rect range = ReportSelection::Normalized(cursor.anchor);
    for (int r = range.top; r <= range.bottom; ++r) {
        for (int c = range.left; c <= range.right; ++c) {
            const QString text = doc.GetCellPart(c, r, part);
            // The separator follows its value, so a 2 x 2 range gives "A TAB B LF C TAB D LF": the
            // final row is ended too, as PasteBlock requires.
            const QChar end = c == range.right ? u'\n' : u'\t';
            texts.coded += text + end;
            texts.plain += CodedText::Visible(text) + end;
        }
    }
    return texts;
}

bool ReportClipboard::Put(const Texts &texts)
{
    if (!qGuiApp || texts.plain.isEmpty())
        return false;
    auto *data = new QMimeData;
    data->setText(texts.plain);
    data->setData(kGbkText, Gbk::encode(texts.plain));
    if (!texts.coded.isEmpty())
        data->setData(kCellsFormat, texts.coded.toUtf8());
    // The clipboard takes ownership of data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
    return true;
}

bool ReportClipboard::Take(Texts &texts)
{
    if (!PasteTextFromClipboard(texts.plain, CF_TEXT, nullptr))
        return false;
    if (!PasteTextFromClipboard(texts.coded, kCellsFormat, nullptr) || CodedText::Visible(texts.coded) != texts.plain)
        texts.coded = texts.plain;
    return true;
}

void ReportClipboard::PasteBlock(CTqbbData &image, const QString &block, int column, int row, int part)
{
    // "A LF B LF" splits into A, B and an empty piece, which is dropped. A block without LF is a
    // single piece and goes the same way, so nothing is written.
    QStringList lines = block.split(u'\n');
    // The text after the last line feed is no line.
    lines.removeLast();
    // The loops test the far edges of the grid; column and row must not be negative.
    for (int i = 0; i < lines.size() && row + i < image.nRowNum; ++i) {
        const QStringList values = lines.at(i).split(u'\t');
        for (int j = 0; j < values.size() && column + j < image.nColNum; ++j)
            image.m_cellTexts.Edit(image.CellIndex(row + i, column + j),
                                   [&](QString &text) { CTqbbDoc::PutCellPart(text, values.at(j), part); });
    }
}

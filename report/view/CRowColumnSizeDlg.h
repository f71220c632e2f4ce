// Row heights and column widths over a range (IDD 829, "行高列宽设置"):
// the rows from a start to an end row (1-based) with one height, and the
// columns from a start to an end column (letters) with one width, both in
// millimetres with one decimal, beside the report's row and column counts
// and its total height and width. A side whose sizes differ over the
// range opens in its keep state ("行高保持原状", "栏宽保持原状") with its
// fields empty and disabled; clearing the keep state fills them from the
// range. Spins step by one row, one column or 0.1 mm and beep at their
// limits (sizes 0 to 200 mm); leaving a field with a value out of range
// beeps; OK refuses a range outside the report or a size out of range,
// with a message and the focus on the field.
//
// Sizes are kept in tenths of a millimetre. The caller takes the range,
// the sizes and which of them to set after OK. GUI thread only.
#pragma once

#include "report/model/CTqbbData.h"
#include "toolkit/dialogs/CTqDlg.h"

#include <array>

class CCheckEdit;
class QCheckBox;
class QLabel;
class QLineEdit;

class CRowColumnSizeDlg : public CTqDlg
{
    Q_OBJECT

public:
    enum ControlId {
        IdStartRow = 1004, IdStartRowSpin = 1006, IdEndRow = 1007, IdEndRowSpin = 1008, IdHeight = 1009,
        IdHeightSpin = 1010, IdTotalRows = 1012, IdTotalColumns = 1013, IdKeepHeight = 1015, IdKeepWidth = 1016,
        IdStartColumn = 1024, IdStartColumnSpin = 1026, IdEndColumn = 1027, IdEndColumnSpin = 1029,
        IdWidthSpin = 1031, IdWidth = 1032, IdTotalHeight = 1037, IdTotalWidth = 1047
    };
    // The largest size, in tenths of a millimetre.
    static constexpr int kMostSize = 2000;

    // `range` in cells; `width` and `height` of its first column and row;
    // the uniform flags say whether every column (row) of it has that size.
    CRowColumnSizeDlg(const CTqbbData::Rect &range, int width, int height, bool uniformWidth, bool uniformHeight,
                      const QList<qint32> &widths, const QList<qint32> &heights, QWidget *parent = nullptr);

    CTqbbData::Rect Range() const { return m_range; }
    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    bool SetsWidth() const { return !m_bKeepWidth; }
    bool SetsHeight() const { return !m_bKeepHeight; }

    // A click on a keep box; one step of a spin (up -1), false with a beep
    // at a limit.
    void OnKeep(bool height);
    bool OnSpin(int spinId, int delta);

protected:
    bool OnInitDialog() override;
    bool CheckData() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The six controls of the rows (true) or of the columns.
    enum Field { Start = 0, End = 1, Size = 2 };
    struct Side
    {
        std::array<QLineEdit *, 3> fields{};
        std::array<QWidget *, 3> spins{};
        QCheckBox *keep = nullptr;
    };

    void BuildControls();
    QWidget *BuildSide(bool rows);
    void ShowSide(bool rows, bool filled);
    void EnableSide(bool rows, bool enable);
    // The field's value: a row or column (0-based), a size in 0.1 mm.
    int ValueOf(bool rows, Field field) const;
    bool IsInRange(bool rows, Field field) const;
    bool Refuse(const QString &message, QWidget *field);

    CTqbbData::Rect m_initialRange;
    int m_nInitialWidth;
    int m_nInitialHeight;
    bool m_bUniformWidth;
    bool m_bUniformHeight;
    int m_nRows;
    int m_nColumns;
    qint64 m_nTotalHeight = 0;
    qint64 m_nTotalWidth = 0;
    CTqbbData::Rect m_range;
    int m_nWidth;
    int m_nHeight;
    bool m_bKeepWidth = false;
    bool m_bKeepHeight = false;
    Side m_rows;
    Side m_columns;
};

// The page setup dialog of a report: sheet size and margins (in millimetres
// or centimetres), the fixed reference rows and columns, the rows and
// columns that end a page, the print scale, the orientation and the page
// order (drawn beside its two choices), with a miniature of the sheet and
// the table's size with its margins. The arrows of a length stop, with a
// beep, where the sheet leaves no room, and leaving a length that no longer
// fits beeps, as do the arrows of the fixed rows and columns at their
// limits; Ctrl with an arrow in a break list inverts the mark at its
// caret. The fields take whatever number is typed: OK checks the values
// (the first fault named in a message, the focus on its field); the caller
// takes them with StoreIn.
#pragma once

#include "report/model/CTqbbData.h"
#include "toolkit/dialogs/CTqDlg.h"

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QListWidget;
class QRadioButton;
class QSpinBox;
class QVBoxLayout;

class CReportPageSetupDlg : public CTqDlg
{
    Q_OBJECT

public:
    enum ControlId {
        IdWidth = 1005,
        IdLength = 1007,
        IdTop = 1008,
        IdBottom = 1009,
        IdLeft = 1010,
        IdRight = 1011,
        IdFixedTop = 1017,
        IdFixedBottom = 1018,
        IdFixedLeft = 1019,
        IdFixedRight = 1020,
        IdRowBreaks = 1032,
        IdColumnBreaks = 1033,
        IdCentimetres = 1035,
        IdMillimetres = 1036,
        IdPortrait = 1037,
        IdLandscape = 1038,
        IdRowsFirst = 1025,
        IdColumnsFirst = 1026,
        IdScale = 1190,
        IdWidthTotal = 1048,
        IdLengthTotal = 1049,
        IdPreview = 1043,
        IdOrderPicture = 1044,
    };
    // The lengths in their order in the dialog's arrays.
    enum Length { Width, LengthSide, Top, Bottom, Left, Right, LengthCount };
    // The fixed counts in their order in the dialog's array.
    enum Fixed { FixedTop, FixedBottom, FixedLeft, FixedRight, FixedCount };

    CReportPageSetupDlg(const CTqbbData &image, QWidget *parent = nullptr);
    ~CReportPageSetupDlg() override;

    // The settings as read from the controls into the image's page fields.
    void StoreIn(CTqbbData &image) const;
    // Tenths of a millimetre of the length fields, truncated.
    int LengthValue(int length) const;
    void SetUnit(bool centimetres);
    // Whether an arrow may step a length: a margin rises only while the
    // sheet leaves room between the margins of its direction, a sheet side
    // falls only while it does; nothing below 0 or above 9999.
    bool AllowsStep(int length, int steps) const;
    // Whether an arrow may step a fixed count: from 0 up to where it meets
    // the fixed rows (columns) of the other side.
    bool AllowsFixedStep(int fixed, int steps) const;
    // The focus leaves a length field: false, with a beep, when the sheet
    // of its direction no longer holds that direction's margins.
    bool OnLeaveLength(int length);

protected:
    bool OnInitDialog() override;
    bool CheckData() override;

private:
    // The length, fixed-count and break-list fields with their ids.
    void CreateFields();
    // Paper, margins, fixed rows and columns, scale and totals.
    QVBoxLayout *LayOutSettings();
    // Orientation, print order and the page preview.
    QVBoxLayout *LayOutPrintView();
    bool Refuse(const QString &message, QWidget *focus);
    // The checks of OK: sheet and margins, fixed rows and columns, breaks.
    bool CheckLengths();
    bool CheckFixedCounts();
    bool CheckBreaks();
    // Whether the sheet holds the margins of the length's direction: with
    // room to spare (strict) or at least just.
    bool Fits(int length, bool strict) const;
    void UpdateTotals();
    static int Facing(int fixed);

    const CTqbbData &m_image;
    bool m_bCentimetres = false;
    qint64 m_nRowTotal = 0;
    qint64 m_nColumnTotal = 0;
    QDoubleSpinBox *m_lengths[LengthCount];
    QSpinBox *m_fixed[FixedCount];
    QListWidget *m_rowBreaks;
    QListWidget *m_columnBreaks;
    QComboBox *m_scale;
    QRadioButton *m_millimetres;
    QRadioButton *m_centimetres;
    QRadioButton *m_portrait;
    QRadioButton *m_landscape;
    QRadioButton *m_rowsFirst;
    QRadioButton *m_columnsFirst;
    QLabel *m_widthTotal;
    QLabel *m_lengthTotal;
    QWidget *m_preview;
    QWidget *m_orderPicture;
};

// "列表视图打印页面设置" (IDD 970): the page settings of a card: its title,
// the paper (a size from the list or typed as width and height in tenths
// of a millimetre), the orientation, the margins, the card's size on
// screen, and the title and body fonts. Confirm checks the paper, margins
// and size in turn and stores the settings in the given database.
//
// The owner sets the title, card size and card number of Settings() and
// the database before DoModal; confirm is the OK button (id 1); after OK Settings() holds what was stored,
// its paper in the page's orientation. GUI thread only.
#pragma once

#include "CardPrintSettings.h"

#include "toolkit/dialogs/CTqDlg.h"

class CCheckEdit;
class CDatabase;
class QComboBox;
class QRadioButton;

class CCardPageSetupDlg : public CTqDlg
{
    Q_OBJECT

public:
    enum ControlId {
        IdTitle = 1015, IdPaper = 1019, IdLeft = 1023, IdTop = 1024, IdBottom = 1025, IdRight = 1026,
        IdTitleFont = 1028, IdCardWidth = 1029, IdBodyFont = 1030, IdCardHeight = 1031,
        IdPortrait = 1034, IdLandscape = 1035
    };
    static const QString kTitle;

    explicit CCardPageSetupDlg(QWidget *parent = nullptr);

    CardPrintSettings &Settings() { return m_settings; }
    void SetDatabase(CDatabase *db) { m_pDatabase = db; }

    // The paper text's width and height: the width must open the text as
    // a whole number; the height is the next number after it, `height`
    // unchanged when there is none. False without a width.
    static bool ParsePaper(const QString &text, int &width, int &height);
    // The list's entry that begins with "width x height", else the text
    // with " 自定义".
    static QString PaperText(int width, int height);
    static const QStringList &PaperNames();

protected:
    bool OnInitDialog() override;
    bool CheckData() override;
    // The font chooser (a seam for tests); true for OK.
    virtual bool ChooseFont(LOGFONT &font, quint32 &colour);

private:
    void BuildControls();
    bool Refuse(const QString &message, QWidget *focus);
    int Number(int id) const;

    CardPrintSettings m_settings;
    CDatabase *m_pDatabase = nullptr;
    CCheckEdit *m_title = nullptr;
    QComboBox *m_paper = nullptr;
    QRadioButton *m_portrait = nullptr;
    QRadioButton *m_landscape = nullptr;
};

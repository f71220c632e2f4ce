/*
 * Edits a card's page settings through a copy held in the dialog. The constructor creates the
 * controls, OnInitDialog loads the stored record over what the owner preset and fills the
 * controls, and CheckData reads them back, checks them and stores the result. The paper is upright
 * between OnInitDialog and a successful CheckData, and lies as the page does before and after. The
 * font buttons are the exception to this path: they change m_settings at once, and CheckData
 * carries their choice along with the rest.
 */
#include "CCardPageSetupDlg.h"

#include "core/MessageBox.h"
#include "res/DialogIds.h"
#include "toolkit/dialogs/BuddyLabel.h"
#include "toolkit/dialogs/CCheckEdit.h"
#include "toolkit/dialogs/CFontSetDlg.h"
#include "ui/ControlIds.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <utility>

namespace {

constexpr int kTitleLength = 200;
// In tenths of a millimetre, so 50 mm: a side of 500 passes CheckData, 499 is refused.
constexpr int kSmallestPaper = 500;
// In pixels, as the card's size is on screen.
constexpr int kSmallestCard = 50;

struct NumberField
{
    // UTF-8 text of a string literal; BuildControls decodes it with fromUtf8, so a label in
    // another encoding would show wrongly.
    const char *label;
    int id;
};

} // namespace

const QString CCardPageSetupDlg::kTitle = QStringLiteral("列表视图打印页面设置");

CCardPageSetupDlg::CCardPageSetupDlg(QWidget *parent) : CTqDlg(Idd::CardPageSetup, parent)
{
    setWindowTitle(kTitle);
    BuildControls();
}

const QStringList &CCardPageSetupDlg::PaperNames()
{
    // Every entry opens with "width x height", spaced exactly as PaperText writes it. PaperText
    // finds an entry by that beginning and ParsePaper reads the two numbers back from it, so a new
    // entry must keep the form.
    static const QStringList names = {
        QStringLiteral("3556 x 2794 宽行打印纸"), QStringLiteral("2100 x 2970 A4纸"), QStringLiteral("2970 x 4200 A3纸"),
        QStringLiteral("1480 x 2100 A5纸"),       QStringLiteral("1820 x 2570 B5纸"), QStringLiteral("2600 x 3680 8开"),
        QStringLiteral("1840 x 2600 16开"),       QStringLiteral("1400 x 2030 大32开")};
    return names;
}

void CCardPageSetupDlg::BuildControls()
{
    // The number edits have no members of their own; the id given here is how OnInitDialog and
    // Number find them again.
    const auto numberEdit = [this](int id) {
        auto *edit = new CCheckEdit(this);
        edit->SetValueKind(QStringLiteral("STRING DIGIT"), 5, 0);
        edit->setMaximumWidth(70);
        SetControlId(edit, id);
        return edit;
    };
    m_title = new CCheckEdit(this);
    m_title->setMinimumWidth(300);
    SetControlId(m_title, IdTitle);
    m_paper = new QComboBox(this);
    // Editable, so that a size outside the list can be typed and OnInitDialog can set a text that
    // is no entry.
    m_paper->setEditable(true);
    m_paper->addItems(PaperNames());
    m_paper->setMinimumContentsLength(22);
    SetControlId(m_paper, IdPaper);
    auto *orientation = new QGroupBox(QStringLiteral("打印方向"), this);
    auto *radios = new QHBoxLayout(orientation);
    // Both radio buttons have the group box as parent, which makes Qt keep them exclusive;
    // CheckData therefore needs to read only m_landscape.
    m_portrait = new QRadioButton(QStringLiteral("纵向(正常)"), orientation);
    m_landscape = new QRadioButton(QStringLiteral("横向"), orientation);
    SetControlId(m_portrait, IdPortrait);
    SetControlId(m_landscape, IdLandscape);
    radios->addWidget(m_portrait);
    radios->addWidget(m_landscape);

    auto *margins = new QGroupBox(QStringLiteral("纸边距"), this);
    auto *marginGrid = new QGridLayout(margins);
    const NumberField marginFields[] = {{"左(&L)：", IdLeft}, {"上(&U)：", IdTop}, {"右(&R)：", IdRight},
                                        {"下(&D)：", IdBottom}};
    for (int i = 0; i < 4; ++i) {
        QLineEdit *edit = numberEdit(marginFields[i].id);
        // Two label and edit pairs to a row: labels in columns 0 and 2, edits in 1 and 3. The
        // bottom margin, i = 3, gets row 1 with its label in column 2 and its edit in column 3.
        marginGrid->addWidget(BuddyLabel(QString::fromUtf8(marginFields[i].label), edit, margins), i / 2, (i % 2) * 2);
        marginGrid->addWidget(edit, i / 2, (i % 2) * 2 + 1);
    }
    auto *screen = new QGroupBox(QStringLiteral("屏幕大小(单位：像素)"), this);
    auto *screenGrid = new QGridLayout(screen);
    const NumberField sizeFields[] = {{"宽(&K)：", IdCardWidth}, {"高(&G)：", IdCardHeight}};
    for (int i = 0; i < 2; ++i) {
        QLineEdit *edit = numberEdit(sizeFields[i].id);
        screenGrid->addWidget(BuddyLabel(QString::fromUtf8(sizeFields[i].label), edit, screen), 0, i * 2);
        screenGrid->addWidget(edit, 0, i * 2 + 1);
    }

    auto *titleFont = new QPushButton(QStringLiteral("&B.标题字体"), this);
    auto *bodyFont = new QPushButton(QStringLiteral("&W.正文字体"), this);
    SetControlId(titleFont, IdTitleFont);
    SetControlId(bodyFont, IdBodyFont);
    // The references lead into m_settings itself, so a chosen font is in place before OK; it
    // reaches the database only when CheckData saves its copy.
    connect(titleFont, &QPushButton::clicked, this,
            [this] { ChooseFont(m_settings.titleFont, m_settings.titleColour); });
    connect(bodyFont, &QPushButton::clicked, this, [this] { ChooseFont(m_settings.bodyFont, m_settings.bodyColour); });

    auto *grid = new QGridLayout;
    grid->addWidget(BuddyLabel(QStringLiteral("&T.标题："), m_title, this), 0, 0);
    grid->addWidget(m_title, 0, 1, 1, 2);
    grid->addWidget(BuddyLabel(QStringLiteral("&P.纸张："), m_paper, this), 1, 0);
    grid->addWidget(m_paper, 1, 1, 1, 2);
    grid->addWidget(orientation, 2, 0, 1, 3);
    grid->addWidget(margins, 3, 0, 1, 3);
    grid->addWidget(screen, 4, 0, 1, 3);
    auto *fonts = new QHBoxLayout;
    fonts->addWidget(titleFont);
    fonts->addWidget(bodyFont);
    fonts->addStretch();
    grid->addLayout(fonts, 5, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("注：纸张和纸边距的度量\n　　单位均为0.1毫米。"), this), 6, 0, 1, 3);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(CreateOkCancelBox(QStringLiteral("&S.确认"), QStringLiteral("&X.取消")));
}

QString CCardPageSetupDlg::PaperText(int width, int height)
{
    // A size of 2100 by 2970 gives "2100 x 2970" and so finds the A4 entry; 2100 by 3000 matches
    // none and gets the suffix, which holds no digits that ParsePaper could take for a number.
    const QString text = QStringLiteral("%1 x %2").arg(width).arg(height);
    for (const QString &name : PaperNames()) {
        if (name.startsWith(text))
            return name;
    }
    return text + QStringLiteral(" 自定义");
}

// A landscape record holds its paper turned; the dialog shows it upright.
bool CCardPageSetupDlg::OnInitDialog()
{
    m_title->SetValueKind(QStringLiteral("MDBSTRING"), kTitleLength, 0);
    // Load replaces only the items it finds stored, so the title and card size preset by the owner
    // remain as defaults. Without a database the preset values are shown as they are.
    if (m_pDatabase)
        m_settings.Load(m_pDatabase);
    // A4 in landscape is held as 2970 x 2100 and turned here to 2100 x 2970, which lets PaperText
    // find its list entry. m_settings stays turned until CheckData replaces it.
    if (m_settings.landscape)
        std::swap(m_settings.paperWidth, m_settings.paperHeight);
    m_title->setText(m_settings.title);
    m_paper->setEditText(PaperText(m_settings.paperWidth, m_settings.paperHeight));
    m_portrait->setChecked(!m_settings.landscape);
    m_landscape->setChecked(m_settings.landscape);
    const std::pair<int, int> numbers[] = {{IdLeft, m_settings.marginLeft},      {IdTop, m_settings.marginTop},
                                           {IdRight, m_settings.marginRight},    {IdBottom, m_settings.marginBottom},
                                           {IdCardWidth, m_settings.cardWidth}, {IdCardHeight, m_settings.cardHeight}};
    for (const auto &[id, value] : numbers)
        FindControlAs<QLineEdit>(this, id)->setText(QString::number(value));
    return CTqDlg::OnInitDialog();
}

// Reads "2100 x 2970 A4" as 2100 and 2970: the digits after leading spaces are the width, whatever
// follows up to the next digit is skipped, and the rest after the second number is ignored. The
// separator is thus free, but "2100 A4" yields a height of 4, which CheckData then refuses as too
// small.
bool CCardPageSetupDlg::ParsePaper(const QString &text, int &width, int &height)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    const qsizetype start = i;
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128)
        ++i;
    bool ok = false;
    // toInt fails for no digits and for a number beyond int, so both count as no width; the
    // comparison below also turns away "02100". Neither output has been written at this point.
    const int w = text.mid(start, i - start).toInt(&ok);
    // The text must open with the width as "%d" writes it: no sign, no
    // leading zero.
    if (!ok || text.mid(start, i - start) != QString::number(w))
        return false;
    width = w;
    while (i < text.size() && !(text[i].isDigit() && text[i].unicode() < 128))
        ++i;
    const qsizetype next = i;
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128)
        ++i;
    // A height too large for int becomes 0 here and fails CheckData's smallest size.
    if (i > next)
        height = text.mid(next, i - next).toInt();
    return true;
}

// Empty or unreadable text counts as 0: an empty margin is accepted as no margin, while an empty
// card size falls under kSmallestCard.
int CCardPageSetupDlg::Number(int id) const
{
    return FindControlAs<QLineEdit>(this, id)->text().toInt();
}

// Returns false in every case, so that a check can show its message, move the focus and fail in
// one statement. The focus widget must not be null.
bool CCardPageSetupDlg::Refuse(const QString &message, QWidget *focus)
{
    ShowMessage(message, MsgButtons::Ok, MsgIcon::Stop);
    focus->setFocus();
    return false;
}

bool CCardPageSetupDlg::CheckData()
{
    // Works on a copy, so a refused entry or a failed save leaves m_settings upright and unchanged
    // for the next try. The copy also supplies the fonts, the colours and the card number, and the
    // former height when only a width is typed.
    CardPrintSettings s = m_settings;
    s.title = m_title->text();
    s.landscape = m_landscape->isChecked() ? 1 : 0;
    s.marginLeft = Number(IdLeft);
    s.marginTop = Number(IdTop);
    s.marginRight = Number(IdRight);
    s.marginBottom = Number(IdBottom);
    s.cardWidth = Number(IdCardWidth);
    s.cardHeight = Number(IdCardHeight);
    if (!ParsePaper(m_paper->currentText(), s.paperWidth, s.paperHeight))
        return Refuse(QStringLiteral("未录入有效的纸张宽度！"), m_paper);
    if (s.paperWidth < kSmallestPaper || s.paperHeight < kSmallestPaper)
        return Refuse(QStringLiteral("纸张太小！"), m_paper);
    // Margins may fill the paper exactly: with a width of 2100, 200 and 1900 pass, 200 and 1901 do
    // not.
    if (s.paperWidth < s.marginLeft + s.marginRight)
        return Refuse(QStringLiteral("纸张宽度无法与纸边距匹配！"), FindControl(this, IdLeft));
    if (s.paperHeight < s.marginTop + s.marginBottom)
        return Refuse(QStringLiteral("纸张长度无法与纸边距匹配！"), FindControl(this, IdTop));
    if (s.cardWidth < kSmallestCard || s.cardHeight < kSmallestCard)
        return Refuse(QStringLiteral("屏幕尺寸太小！"), FindControl(this, IdCardWidth));
    // The settings hold the paper as the page lies, like a loaded record.
    if (s.landscape)
        std::swap(s.paperWidth, s.paperHeight);
    // Without a database the checked settings are simply taken over. With one, they reach
    // m_settings only after the save has succeeded, so Settings() then agrees with the record.
    if (m_pDatabase && !s.Save(m_pDatabase))
        return false;
    m_settings = s;
    return true;
}

bool CCardPageSetupDlg::ChooseFont(LOGFONT &font, quint32 &colour)
{
    // The dialog starts from the current font and colour; both are overwritten only after OK, so
    // cancelling keeps them.
    CFontSetDlg dialog(font, colour, QString(), this);
    if (dialog.DoModal() != QDialog::Accepted)
        return false;
    QString changed;
    dialog.GetResult(&font, &colour, &changed);
    return true;
}

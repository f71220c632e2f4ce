/*
 * Edits the print settings of a list view, held in m_set between loading and saving. The
 * constructor builds the controls, OnInitDialog loads m_set and shows it, and CheckData reads the
 * controls back, checks them and saves. Fonts and colours take another path: OnFontButton changes
 * them in m_set at once, with no control to read them from later. The index of a height or margin
 * field is also its index in m_set.
 */
#include "CListPageSetupDlg.h"

#include "CPaperList.h"
#include "core/MessageBox.h"
#include "res/CommandIds.h"
#include "res/DialogIds.h"
#include "res/StringTable.h"
#include "text/Gbk.h"
#include "toolkit/dialogs/CCheckEdit.h"
#include "toolkit/dialogs/CFontSetDlg.h"
#include "ui/ControlIds.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>
#include <utility>

namespace {

// Limits the title and each of the two multi-line texts; a Chinese character takes two bytes in
// GBK, so 100 of them fill it.
constexpr int kTextBytes = 200;
// Three digits allow at most 999, which is 99.9 mm, for a row height or a margin.
constexpr int kNumberChars = 3;
constexpr int kIntegerMessage = 61712;
// In tenths of a millimetre, so 50 mm, for width and length alike.
constexpr int kMinPaper = 500;
const QString kLineBreak = QStringLiteral("\r\n");

// A multi-line field that takes at most `bytes` GBK bytes, a line break
// counting as CR LF.
void limitToBytes(QPlainTextEdit *edit, int bytes)
{
    // Shared with the lambda and kept alive by the connection, since the handler outlives this
    // function. It starts empty, which is within the limit.
    auto lastValid = std::make_shared<QString>();
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit, bytes, lastValid] {
        const QString text = edit->toPlainText();
        // Measured with the breaks as they will be stored: 199 bytes and one line break make 201
        // and are refused at a limit of 200.
        if (Gbk::byteWidth(QString(text).replace(QLatin1Char('\n'), kLineBreak)) <= bytes) {
            *lastValid = text;
            return;
        }
        // Sets off textChanged again; the nested call finds a text within the limit and returns,
        // so it ends there. The cursor is moved afterwards because setPlainText puts it at the
        // start.
        edit->setPlainText(*lastValid);
        edit->moveCursor(QTextCursor::End);
    });
}

// The stored texts break lines with CR LF, the edit field with a single LF. fromEdit turns them
// back, so an unchanged text is stored as it was.
void toEdit(QPlainTextEdit *edit, const QString &text)
{
    edit->setPlainText(QString(text).replace(kLineBreak, QStringLiteral("\n")));
}

QString fromEdit(const QPlainTextEdit *edit)
{
    return edit->toPlainText().replace(QLatin1Char('\n'), kLineBreak);
}

CCheckEdit *numberEdit(QWidget *parent, int id)
{
    auto *edit = new CCheckEdit(parent);
    SetControlId(edit, id);
    edit->setMaximumWidth(60);
    return edit;
}

QPushButton *button(QWidget *parent, const QString &text, int id)
{
    auto *result = new QPushButton(text, parent);
    SetControlId(result, id);
    return result;
}

} // namespace

CListPageSetupDlg::CListPageSetupDlg(QWidget *parent) : CTqDlg(Idd::ListPageSetup, parent)
{
    setWindowTitle(QStringLiteral("列表视图打印页面设置"));
    BuildControls();
}

void CListPageSetupDlg::BuildControls()
{
    auto *save = button(this, QStringLiteral("&S.确认"), IdSave);
    // Lets Enter confirm the dialog.
    save->setDefault(true);
    connect(save, &QPushButton::clicked, this, &CListPageSetupDlg::OnOK);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(button(this, QStringLiteral("&X.取消"), DlgId::Cancel));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(BuildTexts());
    layout->addWidget(BuildPage());
    layout->addWidget(new QLabel(QStringLiteral("    注：行高、纸张和纸边距的度量单位均为0.1毫米。"), this));
    layout->addLayout(buttons);
}

QWidget *CListPageSetupDlg::BuildTexts()
{
    auto *box = new QGroupBox(QStringLiteral("输  出  内  容"), this);
    auto *grid = new QGridLayout(box);
    grid->addWidget(new QLabel(QStringLiteral("行高"), box), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("字体"), box), 0, 3);

    m_editTitle = new CCheckEdit(box);
    SetControlId(m_editTitle, IdTitle);
    m_editHeader = new QPlainTextEdit(box);
    SetControlId(m_editHeader, IdHeader);
    m_editFooter = new QPlainTextEdit(box);
    SetControlId(m_editFooter, IdFooter);
    for (QPlainTextEdit *edit : {m_editHeader, m_editFooter}) {
        edit->setMaximumHeight(60);
        limitToBytes(edit, kTextBytes);
    }

    // Indexed by area, so this order has to follow the area numbers of CListPrintSet. The order on
    // screen is set separately by the rows below, which reach each field through its area.
    const int heightIds[] = {IdTitleHeight, IdHeaderHeight, IdFooterHeight, IdBodyHeight};
    for (int area = 0; area < CListPrintSet::AreaCount; ++area)
        m_editHeights[area] = numberEdit(box, heightIds[area]);

    // The body has no text to enter, so its row has no edit and leaves the first two grid columns
    // empty.
    const struct
    {
        const char *label;
        QWidget *edit;
        int area;
        const char *font;
        int fontId;
    } rows[] = {{"&T.标题：", m_editTitle, CListPrintSet::Title, "标题", IdTitleFont},
                {"&H.页头：", m_editHeader, CListPrintSet::Header, "页头", IdHeaderFont},
                {"", nullptr, CListPrintSet::Body, "正文", IdBodyFont},
                {"&F.页脚：", m_editFooter, CListPrintSet::Footer, "页脚", IdFooterFont}};
    // Row 0 holds the column headings.
    int line = 1;
    for (const auto &row : rows) {
        if (row.edit) {
            auto *label = new QLabel(QString::fromUtf8(row.label), box);
            // The letter after & in the label moves the focus to the field only through this link.
            label->setBuddy(row.edit);
            grid->addWidget(label, line, 0);
            grid->addWidget(row.edit, line, 1);
        }
        grid->addWidget(m_editHeights[row.area], line, 2);
        QPushButton *font = button(box, QString::fromUtf8(row.font), row.fontId);
        // Copied for the lambda, as the row belongs to a local table that is gone by the time the
        // button is clicked.
        const int area = row.area;
        connect(font, &QPushButton::clicked, this, [this, area] { OnFontButton(area); });
        grid->addWidget(font, line, 3);
        ++line;
    }
    return box;
}

QWidget *CListPageSetupDlg::BuildPage()
{
    auto *page = new QWidget(this);
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(0, 0, 0, 0);

    m_comboPaper = new QComboBox(page);
    // Editable so that a size can be typed as well as chosen; NoInsert keeps typed text from being
    // added to the list on Enter.
    m_comboPaper->setEditable(true);
    m_comboPaper->setInsertPolicy(QComboBox::NoInsert);
    SetControlId(m_comboPaper, IdPaper);
    auto *paper = new QLabel(QStringLiteral("&P.纸张："), page);
    paper->setBuddy(m_comboPaper);
    grid->addWidget(paper, 0, 0);
    grid->addWidget(m_comboPaper, 0, 1);

    auto *orientation = new QGroupBox(QStringLiteral("打印方向"), page);
    auto *orientationLayout = new QVBoxLayout(orientation);
    // Both radio buttons have the group box as parent, which is what makes them exclude each
    // other.
    m_radioPortrait = new QRadioButton(QStringLiteral("纵向(正常)"), orientation);
    SetControlId(m_radioPortrait, IdPortrait);
    m_radioLandscape = new QRadioButton(QStringLiteral("横向"), orientation);
    SetControlId(m_radioLandscape, IdLandscape);
    orientationLayout->addWidget(m_radioPortrait);
    orientationLayout->addWidget(m_radioLandscape);
    grid->addWidget(orientation, 1, 0, 1, 2);

    auto *margins = new QGroupBox(QStringLiteral("纸边距"), page);
    auto *marginLayout = new QGridLayout(margins);
    // Left, top, right, bottom: the order of m_nMargins, on which the sums in TakePaper depend.
    const int marginIds[] = {IdLeft, IdTop, IdRight, IdBottom};
    const char *marginNames[] = {"左", "上", "右", "下"};
    for (int i = 0; i < 4; ++i) {
        m_editMargins[i] = numberEdit(margins, marginIds[i]);
        // Two pairs of label and field to a row: the last margin, i = 3, goes to row 1 with its
        // label in column 2 and its field in column 3.
        marginLayout->addWidget(new QLabel(QString::fromUtf8(marginNames[i]), margins), i / 2, (i % 2) * 2);
        marginLayout->addWidget(m_editMargins[i], i / 2, (i % 2) * 2 + 1);
    }
    grid->addWidget(margins, 0, 2, 2, 1);
    return page;
}

bool CListPageSetupDlg::OnInitDialog()
{
    CTqDlg::OnInitDialog();
    m_set.Load(m_pDatabase);
    if (m_set.m_bLandscape)
        std::swap(m_set.m_nPaperWidth, m_set.m_nPaperLength);
    CPaperList::Fill(m_comboPaper);
    m_strPaper = CPaperList::Show(m_comboPaper, m_set.m_nPaperWidth, m_set.m_nPaperLength);

    m_editTitle->SetValueKind(QStringLiteral("MDBSTRING"), kTextBytes, 0);
    for (CCheckEdit *edit : m_editHeights)
        edit->SetValueKind(QStringLiteral("STRING DIGIT"), kNumberChars, 0);
    for (CCheckEdit *edit : m_editMargins)
        edit->SetValueKind(QStringLiteral("STRING DIGIT"), kNumberChars, 0);

    m_radioPortrait->setChecked(!m_set.m_bLandscape);
    m_radioLandscape->setChecked(m_set.m_bLandscape);
    m_editTitle->setText(m_set.m_strTexts[CListPrintSet::Title]);
    toEdit(m_editHeader, m_set.m_strTexts[CListPrintSet::Header]);
    toEdit(m_editFooter, m_set.m_strTexts[CListPrintSet::Footer]);
    for (int area = 0; area < CListPrintSet::AreaCount; ++area)
        m_editHeights[area]->setText(QString::number(m_set.m_nHeights[area]));
    for (int i = 0; i < 4; ++i)
        m_editMargins[i]->setText(QString::number(m_set.m_nMargins[i]));
    return true;
}

// A cancelled font dialog changes nothing. An accepted one changes m_set only; the database gets
// it when CheckData saves, so leaving the page set-up without saving drops it.
void CListPageSetupDlg::OnFontButton(int area)
{
    CFontSetDlg dlg(m_set.m_fonts[area], m_set.m_colors[area], QString(), this);
    if (dlg.DoModal() != QDialog::Accepted)
        return;
    QString changed;
    dlg.GetResult(&m_set.m_fonts[area], &m_set.m_colors[area], &changed);
}

bool CListPageSetupDlg::CheckData()
{
    m_set.m_strTexts[CListPrintSet::Title] = m_editTitle->text();
    m_set.m_strTexts[CListPrintSet::Header] = fromEdit(m_editHeader);
    m_set.m_strTexts[CListPrintSet::Footer] = fromEdit(m_editFooter);
    // Has to run before TakePaper, which compares the paper with the margins taken here. The save
    // comes only after both have passed; a refusal leaves the typed values in the controls to be
    // corrected.
    if (!TakeNumbers())
        return false;
    m_set.m_bLandscape = m_radioLandscape->isChecked();
    if (!TakePaper())
        return false;
    m_set.Save(m_pDatabase);
    return true;
}

bool CListPageSetupDlg::TakeNumbers()
{
    // Pairs each field with its target, heights at 0 to 3 and margins at 4 to 7, so that the
    // fields are checked in this order and the first empty one gets the focus.
    std::array<std::pair<CCheckEdit *, int *>, 8> fields;
    for (int i = 0; i < 4; ++i) {
        fields[i] = {m_editHeights[i], &m_set.m_nHeights[i]};
        fields[4 + i] = {m_editMargins[i], &m_set.m_nMargins[i]};
    }
    for (const auto &[edit, value] : fields) {
        // Tested on the text because toInt would turn an empty field into 0, which is a valid
        // margin.
        if (edit->text().isEmpty()) {
            ShowMessage(LoadResourceString(kIntegerMessage), MsgButtons::Ok, MsgIcon::Warning);
            edit->setFocus();
            return false;
        }
        *value = edit->text().toInt();
    }
    // Applies to the heights only; a margin may be 0.
    for (int area = 0; area < CListPrintSet::AreaCount; ++area) {
        if (m_set.m_nHeights[area] <= 0) {
            ShowMessage(QStringLiteral("行高必须大于0！"), MsgButtons::Ok, MsgIcon::Stop);
            m_editHeights[area]->setFocus();
            return false;
        }
    }
    return true;
}

bool CListPageSetupDlg::TakePaper()
{
    m_strPaper = m_comboPaper->currentText();
    // Starts as the present length, and ReadSize gets its address to put in the one it reads.
    int length = m_set.m_nPaperLength;
    const std::optional<int> width = CPaperList::ReadSize(m_strPaper, &length);
    // Returns false in each case, so that a check can show its message, set the focus and end the
    // method in one statement.
    const auto refuse = [](const QString &message, QWidget *focus) {
        ShowMessage(message, MsgButtons::Ok, MsgIcon::Stop);
        focus->setFocus();
        return false;
    };
    if (!width)
        return refuse(QStringLiteral("未录入有效的纸张宽度！"), m_comboPaper);
    if (*width < kMinPaper || length < kMinPaper)
        return refuse(QStringLiteral("纸张术小！"), m_comboPaper);
    // Left plus right margin: 300 and 300 need 600, so paper 500 wide is refused. Paper exactly as
    // wide as its margins passes.
    if (*width < m_set.m_nMargins[0] + m_set.m_nMargins[2])
        return refuse(QStringLiteral("纸张宽度无法与纸边距匹配！"), m_editMargins[0]);
    if (length < m_set.m_nMargins[1] + m_set.m_nMargins[3])
        return refuse(QStringLiteral("纸张长度无法与纸边距匹配！"), m_editMargins[1]);
    // Written only after all checks, so refused paper leaves the former size in m_set.
    m_set.m_nPaperWidth = *width;
    m_set.m_nPaperLength = length;
    return true;
}

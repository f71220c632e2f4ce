/*
 * Takes the file name and encoding and writes the text it is handed. WriteFile goes from the name
 * check through the test for characters GBK cannot hold to the replacement of the file. Accepting
 * the offer of UTF-8 changes the combo box itself, so the encoding is read from there again when
 * the bytes are made.
 */
#include "CSaveAsTextPage3.h"

#include "core/AtomicFile.h"
#include "core/MessageBox.h"
#include "text/Gbk.h"
#include "toolkit/dialogs/CCheckEdit.h"
#include "toolkit/dialogs/WindowFit.h"
#include "ui/ControlIds.h"
#include "util/CFileNameCheck.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>

namespace {

constexpr int kMaxPath = 260;

} // namespace

CSaveAsTextPage3::CSaveAsTextPage3(const QString &defaultName, QWidget *parent)
    : QWidget(parent), m_fileName(new CCheckEdit(this)), m_encoding(new QComboBox(this)),
      m_hint(new QPlainTextEdit(this))
{
    SetControlId(m_fileName, IdFileName);
    SetControlId(m_encoding, IdEncoding);
    SetControlId(m_hint, IdHint);
    m_fileName->SetValueKind(QStringLiteral("STRING NOT ?*<>|\""), kMaxPath, 0);
    m_fileName->setText(defaultName);
    // The items must stay in the order of the Encoding enum, since ChosenEncoding compares the
    // current index with its values.
    m_encoding->addItems({QStringLiteral("GBK（默认）"), QStringLiteral("UTF-8")});
    WindowFit::KeepItemsWhole(m_encoding);
    m_hint->setReadOnly(true);
    m_hint->setPlainText(QStringLiteral("\r\n\t操 作 提 示\r\n\r\n") + QStringLiteral("    请在本页对话框下方的编辑框中录入即将生成的文本文件的")
                         + QStringLiteral("全路径名，然后单击“完成”按扭即可。\r\n")
                         + QStringLiteral("    这里生成的文本文件可以用Windows的“记事本”程序（或其他")
                         + QStringLiteral("能打开文本文件的程序）来打开。\r\n"));
    auto *grid = new QGridLayout(this);
    grid->addWidget(m_hint, 0, 0, 1, 2);
    auto *nameLabel = new QLabel(QStringLiteral("保存成(&S)："), this);
    nameLabel->setBuddy(m_fileName);
    auto *encodingLabel = new QLabel(QStringLiteral("编码(&E)："), this);
    encodingLabel->setBuddy(m_encoding);
    grid->addWidget(nameLabel, 1, 0);
    grid->addWidget(m_fileName, 1, 1);
    grid->addWidget(encodingLabel, 2, 0);
    grid->addWidget(m_encoding, 2, 1, Qt::AlignLeft);
}

QString CSaveAsTextPage3::FileName() const
{
    return m_fileName->text();
}

int CSaveAsTextPage3::ChosenEncoding() const
{
    // An index other than Utf8, including -1 for no selection, counts as GBK.
    return m_encoding->currentIndex() == Utf8 ? Utf8 : Gbk;
}

QByteArray CSaveAsTextPage3::Encode(const QString &text, int encoding)
{
    // In front of :: the name Gbk means the namespace, not the enumerator of this class, because
    // C++ looks only for namespaces, types and templates there.
    return encoding == Utf8 ? text.toUtf8() : Gbk::encode(text);
}

// An existing file is replaced without a question, but only once the new
// text is written whole.
bool CSaveAsTextPage3::WriteFile(const QString &text)
{
    // The name is checked before anything is encoded or written, and a refusal returns the focus
    // to the name field.
    CFileNameCheck check(FileName());
    QString status;
    if (check.GetStatusText(&status) != CFileNameCheck::Valid) {
        ShowMessage(status, MsgButtons::Ok, MsgIcon::Stop);
        m_fileName->setFocus();
        return false;
    }
    // GBK would write "?" for what it cannot hold: the operator may take
    // UTF-8 instead.
    if (ChosenEncoding() == Gbk && Gbk::decode(Gbk::encode(text)) != text
        && ShowMessage(QStringLiteral("文本中有GBK编码不能表示的字符，改用UTF-8编码保存吗？"), MsgButtons::YesNo,
                       MsgIcon::Question)
               == IDYES)
        m_encoding->setCurrentIndex(Utf8);
    // ChosenEncoding is asked anew because the question above may have switched to UTF-8. If the
    // operator declined, the text goes out as GBK with its substitutes.
    if (!AtomicFile::replace(FileName(), Encode(text, ChosenEncoding()))) {
        ShowMessage(QStringLiteral("文件“%1”无法写入！").arg(FileName()), MsgButtons::Ok, MsgIcon::Stop);
        m_fileName->setFocus();
        return false;
    }
    return true;
}

/*
 * Keeps SQL text in one editor, exchanges it with GBK files and runs it as a batch that the
 * operator ends with a commit or a rollback. The editor is the only holder of the text: reading a
 * file replaces it, while saving and running take a copy through Text(). Lines end with "\n" in
 * the editor and "\r\n" on disk, so OnRead() and OnSave() convert in opposite directions.
 */
#include "CSqlMaintDlg.h"

#include "CSqlBatch.h"
#include "CSqlFileBox.h"
#include "core/BoundedFile.h"
#include "core/AtomicFile.h"
#include "core/MessageBox.h"
#include "core/WriteTransactions.h"
#include "db/SqlHelpers.h"
#include "res/CommandIds.h"
#include "res/DialogIds.h"
#include "shell/frame/CTqApp.h"
#include "text/Gbk.h"
#include "toolkit/dialogs/CWaitBox.h"
#include "ui/ControlIds.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Far more statements than an operator types or reads.
constexpr qint64 kMaxSqlFileBytes = 16 * 1024 * 1024;

} // namespace

CSqlMaintDlg::CSqlMaintDlg(CDatabase *db, QWidget *parent)
    : CTqDlg(Idd::SqlMaint, parent), m_pDatabase(db), m_edit(new QPlainTextEdit(this))
{
    // Enter runs the statements at once; on a button it presses that one.
    m_bEnterMovesFocus = false;
    setWindowTitle(QStringLiteral("SQL语言数据维护"));
    SetControlId(m_edit, IdText);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(AddButton(QStringLiteral("&R.读取SQL"), IdRead), QDialogButtonBox::ActionRole);
    buttons->addButton(AddButton(QStringLiteral("&W.保存SQL"), IdSave), QDialogButtonBox::ActionRole);
    QPushButton *execute = AddButton(QStringLiteral("&E.执行SQL"), DlgId::Ok);
    execute->setDefault(true);
    buttons->addButton(execute, QDialogButtonBox::AcceptRole);
    buttons->addButton(AddButton(QStringLiteral("&X.关闭"), DlgId::Cancel), QDialogButtonBox::RejectRole);
    connect(FindControlAs<QPushButton>(this, IdRead), &QPushButton::clicked, this, &CSqlMaintDlg::OnRead);
    connect(FindControlAs<QPushButton>(this, IdSave), &QPushButton::clicked, this, &CSqlMaintDlg::OnSave);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_edit);
    layout->addWidget(buttons);
    m_edit->setMinimumSize(540, 300);
}

// The id must be set here, because the constructor finds the read and save buttons by it when it
// connects them.
QPushButton *CSqlMaintDlg::AddButton(const QString &text, int id)
{
    auto *button = new QPushButton(text, this);
    SetControlId(button, id);
    return button;
}

QString CSqlMaintDlg::Text() const
{
    return m_edit->toPlainText();
}

// The unit's name, once the administrator gave it; the name a new account
// set starts with names no file.
QString CSqlMaintDlg::ProposedFileName()
{
    CTqApp *app = GetTqApp();
    const QString unit = app ? app->m_accountDb.GetUnitName() : QString();
    return unit == CTqApp::UnnamedUnit() ? QString() : unit;
}

void CSqlMaintDlg::OnRead()
{
    const QString path = CSqlFileBox(CSqlFileBox::Read, ProposedFileName(), this).Choose();
    QByteArray bytes;
    // The empty path is tested first, so a cancel attempts no read and reports nothing. On either
    // exit the editor keeps its text.
    if (path.isEmpty()
        || !BoundedFile::report(BoundedFile::readAll(path, kMaxSqlFileBytes, bytes), path, kMaxSqlFileBytes))
        return;
    QString text = Gbk::decode(bytes);
    // Replaces the whole text and clears the editor's undo history, so what stood there before
    // cannot be brought back by undo.
    m_edit->setPlainText(text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    m_edit->setFocus();
}

void CSqlMaintDlg::OnSave()
{
    QString text = Text();
    if (text.isEmpty())
        return;
    const QString path = CSqlFileBox(CSqlFileBox::Save, ProposedFileName(), this).Choose();
    if (path.isEmpty())
        return;
    // The replacement changes only the local copy: "a\nb" goes to disk as "a\r\nb" while the
    // editor stays as it was.
    if (!AtomicFile::replace(path, Gbk::encode(text.replace(u'\n', QStringLiteral("\r\n")))))
        ShowMessage(QStringLiteral("保存文档失败。"), MsgButtons::Ok, MsgIcon::Warning);
    m_edit->setFocus();
}

bool CSqlMaintDlg::CheckData()
{
    Execute(Text());
    return false;
}

void CSqlMaintDlg::Execute(const QString &sql)
{
    // Without a database the statement fails as it would on a closed one.
    if (!m_pDatabase) {
        ShowSqlError(sql);
        return;
    }
    // Declared before the batch, so on every return below the batch is destroyed first and the
    // wait box after it. The stop is offered only once Begin() has succeeded.
    CWaitBox wait;
    CSqlBatch batch(m_pDatabase);
    if (!batch.Begin())
        return;
    wait.OfferStop();
    int count = 0;
    if (!batch.Run(sql, count, wait))
        return;
    // Hidden before the question, so that the wait box does not stand beside it while the operator
    // decides. The count goes into the question only when Counted() holds.
    wait.Hide();
    const QString question = batch.Counted()
                                 ? QStringLiteral("共处理了 %1 条记录！提交吗？").arg(count)
                                 : QStringLiteral("SQL语句可能修改了记录，但修改的记录条数无法统计！提交吗？");
    // What the batch wrote stays locked while the operator decides whether
    // to keep it: the question is the batch's purpose.
    const WriteTransactions::AskedUnderLock asked;
    // Only an explicit yes commits; any other result of the box rolls back.
    if (ShowMessage(question, MsgButtons::YesNo, MsgIcon::Question) != IDYES)
        batch.Rollback();
    else
        batch.Commit();
}

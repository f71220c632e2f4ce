/*
 * Builds the box with empty labels in the constructor and fills them in OnInitDialog from the
 * texts kept as members. The base class's OnInitDialog runs first.
 */
#include "CAboutDlg.h"

#include "res/CommandIds.h"
#include "res/DialogIds.h"
#include "ui/ControlIds.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

CAboutDlg::CAboutDlg(const QString &productName, const QString &version, QWidget *parent)
    : CTqDlg(Idd::About, parent), m_strProductName(productName), m_strVersion(version),
      m_product(new QLabel(this)), m_version(new QLabel(this))
{
    setWindowTitle(QStringLiteral("关于Vorlan报表软件"));
    SetControlId(m_product, IdProduct);
    SetControlId(m_version, IdVersion);
    m_product->setAlignment(Qt::AlignCenter);
    m_version->setAlignment(Qt::AlignCenter);
    // A layout made with the dialog as its parent becomes the dialog's own and is deleted with it.
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_product);
    layout->addWidget(m_version);
    layout->addWidget(CreateOkCancelBox(QStringLiteral("&S.确定"), QStringLiteral("&X.取消")));
}

bool CAboutDlg::OnInitDialog()
{
    CTqDlg::OnInitDialog();
    m_product->setText(m_strProductName);
    m_version->setText(QStringLiteral("(%1版)").arg(m_strVersion));
    return true;
}

/*
 * Carries a dialog from its one-time initialisation through keys, menu commands and painting to
 * its end. DoModal() and setVisible() both initialise first, so OnInitDialog() finds the controls
 * that constructors made, connects the buttons and loads the picture. Every accept() or reject()
 * is led to OnOK() or OnCancel(), which a derived dialog can override, and these close it through
 * QDialog's own versions. The menu and F12 share one set of commands, and the loaded picture and
 * its mode steer both the painting and the colours of the controls.
 */
#include "CTqDlg.h"

#include "CCalculatorDlg.h"
#include "WindowFit.h"
#include "toolkit/ModalRunner.h"
#include "toolkit/pictures/BackgroundPictureFile.h"
#include "toolkit/pictures/CTqDlgBackground.h"
#include "toolkit/pictures/ResourceIcon.h"

#include "core/MessageBox.h"
#include "res/CommandIds.h"
#include "store/ProgramFolder.h"
#include "ui/ControlIds.h"
#include "ui/MenuBuilder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>

#include <memory>

namespace {

constexpr int kContextMenu = 301;

} // namespace

CTqDlg::CTqDlg(int dialogId, QWidget *parent, IconId icon)
    : QDialog(parent), m_nDialogId(dialogId), m_icon(icon), m_nDefaultId(DlgId::Enter)
{
    onCommand(Cmd::Calculator, [this] { OnCalculator(); });
    onCommand(Cmd::ChangeBackground, [this] { OnChangeBackground(); });
    // There is no help file on this platform: help (also F1) does nothing.
    onCommand(Cmd::Help, [] {});
    // F12 goes through executeCommand(), so it reaches the same handler as the menu entry.
    auto *calculator = new QShortcut(QKeySequence(Qt::Key_F12), this);
    connect(calculator, &QShortcut::activated, this, [this] { executeCommand(Cmd::Calculator); });
}

void CTqDlg::InitDialog()
{
    if (m_bInitialised)
        return;
    // Set before the call, so that an OnInitDialog() which shows the dialog or calls back here
    // does not start itself again.
    m_bInitialised = true;
    OnInitDialog();
}

int CTqDlg::DoModal()
{
    // Must come before the test below: EndUnshown() is called from within the initialisation.
    InitDialog();
    if (m_bEndedUnshown)
        return QDialog::Rejected;
    return ModalRunner::current()->Run(*this);
}

void CTqDlg::setVisible(bool visible)
{
    if (visible) {
        // Initialising may add or fill controls, so the size is fitted after it and before the
        // window appears.
        InitDialog();
        WindowFit::Fit(this);
    }
    QDialog::setVisible(visible);
}

bool CTqDlg::event(QEvent *event)
{
    // The base class handles the event first, so the fit works from the new layout or title. A
    // hidden dialog is skipped here, as setVisible() fits it.
    const bool handled = QDialog::event(event);
    if ((event->type() == QEvent::LayoutRequest || event->type() == QEvent::WindowTitleChange) && isVisible())
        WindowFit::Fit(this);
    return handled;
}

bool CTqDlg::OnInitDialog()
{
    // A window without an icon of its own shows the application's, which
    // is the program's.
    if (m_icon != IconId::Program)
        setWindowIcon(LoadResourceIcon(m_icon));
    // Buttons are found by their control ids, so a derived dialog must have created them before it
    // calls this base version; a missing one is skipped.
    ConnectStandardButtons();
    // Applied again because the id may have been chosen before its button existed.
    SetDefaultId(m_nDefaultId);
    LoadPictureFromFolder();
    return true;
}

void CTqDlg::ConnectStandardButtons()
{
    if (auto *ok = FindControlAs<QAbstractButton>(this, DlgId::Ok))
        connect(ok, &QAbstractButton::clicked, this, &CTqDlg::OnOK);
    if (auto *cancel = FindControlAs<QAbstractButton>(this, DlgId::Cancel))
        connect(cancel, &QAbstractButton::clicked, this, &CTqDlg::OnCancel);
}

QDialogButtonBox *CTqDlg::CreateOkCancelBox(const QString &okText, const QString &cancelText)
{
    auto *buttons = new QDialogButtonBox(this);
    SetControlId(buttons->addButton(okText, QDialogButtonBox::AcceptRole), DlgId::Ok);
    SetControlId(buttons->addButton(cancelText, QDialogButtonBox::RejectRole), DlgId::Cancel);
    return buttons;
}

QString CTqDlg::PictureStem()
{
    const QString name = ProgramFolder::internalName();
    return name.isEmpty() ? QString() : ProgramFolder::filePath(name);
}

QString CTqDlg::OwnPictureFile() const
{
    const QString stem = PictureStem();
    // For dialog id 120 the stem gets "_Dlg120.bmp"; the picture shared by all dialogs has no
    // number.
    return stem.isEmpty() ? QString() : stem + QStringLiteral("_Dlg%1.bmp").arg(m_nDialogId);
}

void CTqDlg::LoadPictureFromFolder()
{
    const QString own = OwnPictureFile();
    if (own.isEmpty())
        return;
    const QString general = PictureStem() + QStringLiteral("_Dlg.bmp");
    // The dialog's own picture wins over the general one; with neither file, the background stays
    // plain.
    if (QFileInfo::exists(own))
        LoadBackground(own, Stretched);
    else if (QFileInfo::exists(general))
        LoadBackground(general, Stretched);
}

bool CTqDlg::LoadBackground(const QString &file, int mode)
{
    m_nBackgroundMode = mode;
    const bool read = m_background.ReadFile(file);
    // Runs after a failed read too, since the controls must then match a dialog without a picture.
    UpdateControlColors();
    update();
    return read;
}

void CTqDlg::UpdateControlColors()
{
    CTqDlgBackground::ApplyControlColors(this, m_background, m_nBackgroundMode);
}

void CTqDlg::SetDefaultId(int id)
{
    m_nDefaultId = id;
    if (auto *button = FindControlAs<QPushButton>(this, id))
        button->setDefault(true);
}

void CTqDlg::OnEnterKey()
{
    // With a default button set, Enter does nothing else: if that button is missing or disabled,
    // the key is swallowed and the focus stays.
    if (m_nDefaultId != DlgId::Enter) {
        auto *button = FindControlAs<QAbstractButton>(this, m_nDefaultId);
        if (button && button->isEnabled())
            button->click();
        return;
    }
    if (m_bEnterMovesFocus && ControlId(focusWidget()) != DlgId::Ok)
        focusNextChild();
    else
        OnOK();
}

void CTqDlg::OnOK()
{
    if (CheckData())
        QDialog::accept();
}

void CTqDlg::OnCancel()
{
    QDialog::reject();
}

void CTqDlg::accept()
{
    // Code that calls accept() directly thus still passes CheckData().
    OnOK();
}

void CTqDlg::reject()
{
    // QDialog calls reject() for Esc and for closing the window, so both reach OnCancel().
    OnCancel();
}

bool CTqDlg::IsEnterKey(const QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter on the number pad carries the keypad modifier, which must not count as a held key.
    return enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

void CTqDlg::keyPressEvent(QKeyEvent *event)
{
    // Enter is kept from QDialog, which would press a default button by its own rules.
    if (IsEnterKey(event))
        OnEnterKey();
    else
        QDialog::keyPressEvent(event);
}

QMenu *CTqDlg::BuildContextMenu(const QPoint &globalPos)
{
    if (!rect().contains(mapFromGlobal(globalPos)))
        return nullptr;
    return ContextMenu::build(
        kContextMenu, [this](QMenu *popup) { OnPrepareContextMenu(popup); },
        [this](int command) { return IsCommandEnabled(command); });
}

void CTqDlg::contextMenuEvent(QContextMenuEvent *event)
{
    // A menu asked for from the keyboard has no point inside the dialog.
    std::unique_ptr<QMenu> menu(event->reason() == QContextMenuEvent::Keyboard ? nullptr
                                                                               : BuildContextMenu(event->globalPos()));
    if (!menu) {
        // An ignored event is passed on to the parent widget.
        event->ignore();
        return;
    }
    const int command = MenuBuilder::commandOf(menu->exec(event->globalPos()));
    if (command != 0)
        executeCommand(command);
}

void CTqDlg::paintEvent(QPaintEvent *event)
{
    if (!m_background.IsLoaded()) {
        QDialog::paintEvent(event);
        return;
    }
    QPainter painter(this);
    CTqDlgBackground::Paint(painter, m_background, m_nBackgroundMode, rect());
}

void CTqDlg::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    UpdateControlColors();
}

void CTqDlg::OnCalculator()
{
    CCalculatorDlg calculator(false, QString(), this);
    calculator.DoModal();
}

void CTqDlg::OnChangeBackground()
{
    const QString target = OwnPictureFile();
    // Reloaded only after a picture was chosen; target is also the name that
    // LoadPictureFromFolder() tries first at the next opening.
    if (!target.isEmpty()
        && BackgroundPictureFile::ChooseAndReplace(this, target, QStringLiteral("选择对话框背景图案"),
                                                   BackgroundPictureFile::DialogPicture))
        LoadBackground(target, Stretched);
}

// The main window: the MDI area of document windows with the picture
// behind them, the menu bar (whose File menu lists the recent files), the
// tool bar, the status bar (message line, data source and its engine,
// operator pane, Caps Lock and Num Lock), the template box and the
// information box. Closing it stores the template box's size, dock side and
// selected tab and lets every module store its window state.
//
// GUI thread only.
#pragma once

#include "ui/MdiMainFrame.h"

#include <memory>

class CMdiClient;
class COutBox;
class CTqDataType;
class CTqTemplateBox;
class SqlEngine;
class QAction;
class QLabel;
class QToolBar;

class CTqMainFrm : public MdiMainFrame
{
    Q_OBJECT

public:
    CTqMainFrm();
    ~CTqMainFrm() override;

    // Builds menus, bars and boxes from resource 128; false when a bar or a
    // module's page cannot be made.
    bool LoadFrame(int resourceId);

    CTqTemplateBox *TemplateBox() const { return m_templateBox; }
    COutBox *OutBox() const { return m_outBox; }
    QToolBar *ToolBar() const { return m_toolBar; }
    QLabel *OperatorPane() const { return m_operatorPane; }
    QLabel *DataSourcePane() const { return m_dataSourcePane; }
    CMdiClient *MdiClient() const { return m_mdiClient.get(); }

    // The frame as the operator left it once the last document window has
    // closed: its own menu, template box, tool bar and status bar shown,
    // the selected module's tab taken again and its window given the focus.
    void RestoreAfterLastDocument();

    // The title "<product>(<version>)：<unit>(<database>)", the data-source
    // pane and the operator pane, from the application's identity, its
    // data source and open account set.
    void OnUpdateFrameTitle();
    // Puts the module's settings menu as "设置(&S)" at the second place of
    // the menu bar (only while no document window is open), replacing the
    // one shown before.
    void ShowSettingsMenu(CTqDataType *module);
    // "数据源：<name>（<engine>）": the application's data source and the
    // engine of its open year database (else the one the data-source list
    // names), as the status bars of the main and the document windows
    // show it.
    static QString DataSourceText();
    // The same for a data source and the engine of a connection to it
    // (null: the one the data-source list names).
    static QString DataSourceText(const QString &name, const SqlEngine *engine);
    // Names that data source in the status bar until the title is next
    // refreshed: the one the login's tree shows while the login is open.
    void ShowDataSource(const QString &name, const SqlEngine *engine);
    // The file beside the program that holds the picture behind the
    // document windows.
    static QString PictureFile();

protected:
    void closeEvent(QCloseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    bool CreateBars();
    // Lists the application's recent files in the File menu each time it
    // opens, above its exit item.
    void ShowRecentFilesInFileMenu();
    void AddBarCommand(int id, QWidget *bar);
    void OnFrameBackground();
    void UpdateToolBar();
    void StoreTemplateBoxState();

    std::unique_ptr<CMdiClient> m_mdiClient;
    CTqTemplateBox *m_templateBox = nullptr;
    COutBox *m_outBox = nullptr;
    QToolBar *m_toolBar = nullptr;
    QLabel *m_operatorPane = nullptr;
    QLabel *m_dataSourcePane = nullptr;
    QAction *m_settingsMenu = nullptr;
};

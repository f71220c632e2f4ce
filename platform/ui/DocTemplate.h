// A kind of document: how to make its document, its view and its child
// frame, under a resource id that names its menu and icon. The main frame
// opens documents through a template.
#pragma once

#include <QString>

#include <functional>

class Document;
class MdiChildFrame;
class MdiMainFrame;
class View;

class DocTemplate
{
public:
    using MakeDocument = std::function<Document *()>;
    using MakeView = std::function<View *(Document *)>;
    using MakeFrame = std::function<MdiChildFrame *()>;

    DocTemplate(int resourceId, MakeDocument document, MakeView view, MakeFrame frame = {});
    virtual ~DocTemplate();

    int resourceId() const { return m_resourceId; }

    // Makes a document (new when the path is empty, else read from it) and
    // shows it in a new child frame of the main frame. Null when the
    // document refused to be made or read.
    Document *openDocument(MdiMainFrame *frame, const QString &path = {});

private:
    int m_resourceId;
    MakeDocument m_makeDocument;
    MakeView m_makeView;
    MakeFrame m_makeFrame;
};

#include "ReportFileBatch.h"

#include "CTqbbData.h"

#include "core/MessageBox.h"

#include "core/AtomicFile.h"

ReportFileBatch::ReportFileBatch() = default;

ReportFileBatch::~ReportFileBatch() = default;

bool ReportFileBatch::Add(const QString &path, const CTqbbData &image)
{
    auto file = std::make_unique<AtomicFile>(path);
    if (!image.WriteFile(file.get()))
        return false;
    std::erase_if(m_files, [&path](const std::unique_ptr<AtomicFile> &written) { return written->fileName() == path; });
    m_files.push_back(std::move(file));
    return true;
}

bool ReportFileBatch::Commit()
{
    for (const std::unique_ptr<AtomicFile> &file : m_files) {
        if (!file->commit()) {
            ShowMessage(QStringLiteral("保存文档失败。"), MsgButtons::Ok, MsgIcon::Warning);
            return false;
        }
    }
    m_files.clear();
    return true;
}

// Bold (32787), italic (43308) and underline (43309) of the format bar: a
// toggle over the selected characters or cells. The style comes off only
// where the whole selection has it; a selection in which it is mixed gets
// it everywhere. Checked while the text at the caret has the style.
#pragma once

#include "ReportAction.h"

#include <QChar>

class FontStyleAction : public ReportAction
{
public:
    enum Style { Bold, Italic, Underline };

    FontStyleAction(int command, Style style) : ReportAction(command, ReportRule::Always), m_style(style) {}

    void Execute(CTqbbView &view) override;

protected:
    std::optional<bool> IsChecked(const CTqbbDoc &doc) const override;

private:
    // The attribute codes that put the style on and take it off.
    QChar OnCode() const;
    QChar OffCode() const;

    Style m_style;
};

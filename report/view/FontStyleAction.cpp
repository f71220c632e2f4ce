/*
 * Turns one style on or off for the selection and keeps the document's flag for it in step.
 * Execute reads the caret's font and the mixed attributes, decides the new state, stores it in the
 * flag that IsChecked reads, and sends the matching code with the adjusted font to the view.
 */
#include "FontStyleAction.h"

#include "CTqbbView.h"
#include "CodedText.h"
#include "ReportSelectionEdits.h"

#include "report/model/CTqbbDoc.h"

namespace {

// A pointer to member lets Execute write and IsChecked read the same flag through one mapping.
bool CTqbbDoc::*Indicator(FontStyleAction::Style style)
{
    switch (style) {
    case FontStyleAction::Bold: return &CTqbbDoc::m_bBold;
    case FontStyleAction::Italic: return &CTqbbDoc::m_bItalic;
    case FontStyleAction::Underline: break;
    }
    return &CTqbbDoc::m_bUnderline;
}

bool HasStyle(const LOGFONT &font, FontStyleAction::Style style)
{
    switch (style) {
    case FontStyleAction::Bold: return font.lfWeight == CellFont::kBold;
    case FontStyleAction::Italic: return font.lfItalic != 0;
    case FontStyleAction::Underline: break;
    }
    return font.lfUnderline != 0;
}

void SetStyle(LOGFONT &font, FontStyleAction::Style style, bool on)
{
    switch (style) {
    case FontStyleAction::Bold: font.lfWeight = on ? CellFont::kBold : CellFont::kRegular; return;
    case FontStyleAction::Italic: font.lfItalic = on ? 1 : 0; return;
    case FontStyleAction::Underline: font.lfUnderline = on ? 1 : 0; return;
    }
}

} // namespace

// On and off codes pair up by style: G and H for bold, A and B for italic, C and D for underline.
QChar FontStyleAction::OnCode() const
{
    return m_style == Bold ? u'G' : m_style == Italic ? u'A' : u'C';
}

QChar FontStyleAction::OffCode() const
{
    return m_style == Bold ? u'H' : m_style == Italic ? u'B' : u'D';
}

void FontStyleAction::Execute(CTqbbView &view)
{
    CTqbbDoc *doc = view.GetDocument();
    if (!doc->HasGrid())
        return;
    view.setFocus();
    CellFont state;
    QString mixed;
    ReportSelectionEdits::GetCaretFont(*doc, state, mixed);
    const QString on = CodedText::Code(OnCode().unicode());
    // Off only where every selected character has the style: the list
    // names a mixed style by the code that turns it either way.
    const bool isMixed = mixed.contains(on) || mixed.contains(CodedText::Code(OffCode().unicode()));
    // For italic on throughout the selection, set is false and code B goes out; if it is mixed,
    // set is true and A goes out, whatever the caret's font says.
    const bool set = isMixed || !HasStyle(state.font, m_style);
    doc->*Indicator(m_style) = set;
    SetStyle(state.font, m_style, set);
    view.ApplyFontCode(state, set ? on : CodedText::Code(OffCode().unicode()));
}

std::optional<bool> FontStyleAction::IsChecked(const CTqbbDoc &doc) const
{
    return doc.*Indicator(m_style);
}

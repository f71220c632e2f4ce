#include "CReadOnlySelect.h"

#include "db/CDatabase.h"
#include "sql/SqlTokenizer.h"

namespace {

// A token that an engine might read otherwise than the tokenizer does, so
// that a separator could hide from the check inside it.
bool IsAmbiguous(const SqlToken &token)
{
    switch (token.kind) {
    case SqlToken::Comment:
        return true;
    case SqlToken::Literal:
        // PostgreSQL's escape strings and dollar quotes are no literals to SQLite.
        return token.text.contains(QLatin1String("\\'")) || !token.text.startsWith(u'\'');
    case SqlToken::QuotedName:
        return !token.text.startsWith(u'"');
    case SqlToken::Symbol:
        return token.isSymbol(u'$');
    default:
        return false;
    }
}

} // namespace

CReadOnlySelect::CReadOnlySelect(CDatabase *db) : m_db(db)
{
    m_guarded = db && db->IsOpen() && Guard();
}

CReadOnlySelect::~CReadOnlySelect()
{
    if (m_guarded)
        Release();
}

bool CReadOnlySelect::Guard()
{
    return m_db->engine()->beginReadOnly();
}

void CReadOnlySelect::Release()
{
    m_db->engine()->endReadOnly();
}

bool CReadOnlySelect::IsSingleSelect(const QString &sql)
{
    const QList<SqlToken> tokens = SqlTokenizer::tokenize(sql);
    const qsizetype first = SqlTokenizer::nextSignificant(tokens, -1);
    if (first >= tokens.size() || !tokens[first].isWord("select"))
        return false;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        if (IsAmbiguous(tokens[i]))
            return false;
        if (tokens[i].isSymbol(u';') && SqlTokenizer::nextSignificant(tokens, i) < tokens.size())
            return false;
    }
    return true;
}

// Runs the select that a formula's operator wrote (the function sql()) so
// that it cannot change data.
//
// Two guards. The text must be one select: it begins with SELECT, holds no
// statement separator but a trailing one, and nothing whose reading could
// differ between our tokenizer and an engine (comments, "$", a quote after
// a backslash in a literal, names quoted with [ or `); so no second
// statement can ride along. And while the object lives the connection
// refuses writes (SqlEngine::beginReadOnly), also inside a transaction the
// caller holds, whose writes the select sees. A select that tries to write
// (SELECT INTO, a writing function) fails like any failing statement.
#pragma once

#include <QString>

class CDatabase;

class CReadOnlySelect
{
public:
    explicit CReadOnlySelect(CDatabase *db);
    ~CReadOnlySelect();
    CReadOnlySelect(const CReadOnlySelect &) = delete;
    CReadOnlySelect &operator=(const CReadOnlySelect &) = delete;

    // The connection refuses writes now.
    bool IsGuarded() const { return m_guarded; }
    static bool IsSingleSelect(const QString &sql);

private:
    bool Guard();
    void Release();

    CDatabase *m_db;
    bool m_guarded = false;
};

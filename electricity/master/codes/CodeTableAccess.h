// The record of one code table as the code-table dialogs handle it,
// whatever its class: the row's code and name (and an office's address),
// the proposed code of a new row, the rows as the list shows them, and the
// record's own load, insert, update and delete. CodeTableAccessOf<R> gives
// it for a record class of CDlCodeRecord; the dialog that knows the
// class reads the typed record back. Owned by its dialog; GUI thread only.
#pragma once

#include "CDlCodeRecord.h"

#include <QList>
#include <QStringList>

#include <memory>
#include <optional>

class CodeTableAccess
{
public:
    virtual ~CodeTableAccess() = default;

    virtual CDlCodeRecord &Record() = 0;
    const CDlCodeRecord &Record() const { return const_cast<CodeTableAccess *>(this)->Record(); }
    // A fresh record of the same table.
    virtual std::unique_ptr<CodeTableAccess> Create() const = 0;
    // Empty when it could not be read.
    virtual QString NextCode() const = 0;
    // Every row in code order: code, name and, for offices, address; none
    // when they could not be read.
    virtual std::optional<QList<QStringList>> Rows() const = 0;
    // The office address; other tables have none.
    virtual QString Address() const { return QString(); }
    virtual void SetAddress(const QString &) {}
};

template<class R>
class CodeTableAccessOf : public CodeTableAccess
{
public:
    static constexpr bool kHasAddress = requires(R r) { r.ADR; };

    CDlCodeRecord &Record() override { return m_record; }
    const R &Typed() const { return m_record; }
    std::unique_ptr<CodeTableAccess> Create() const override { return std::make_unique<CodeTableAccessOf>(); }
    QString NextCode() const override { return m_record.NextCode(); }

    std::optional<QList<QStringList>> Rows() const override
    {
        QList<R> records;
        if (!R::LoadAll(records))
            return std::nullopt;
        QList<QStringList> rows;
        for (const R &record : std::as_const(records)) {
            QStringList row{record.KNO, record.NA};
            if constexpr (kHasAddress)
                row << record.ADR;
            rows << row;
        }
        return rows;
    }

    QString Address() const override
    {
        if constexpr (kHasAddress)
            return m_record.ADR;
        return QString();
    }
    void SetAddress(const QString &address) override
    {
        if constexpr (kHasAddress)
            m_record.ADR = address;
    }

private:
    R m_record;
};

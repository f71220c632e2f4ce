// Answers the program's modal dialogs in tests, without a modal loop.
//
// While an object lives it is the modal runner. Answers are given per
// dialog class (Answer<CTqDlg>, Answer<QPrintDialog>, ...); the latest one
// for a class the dialog belongs to answers it. A dialog that none is for
// goes to the runner that was installed before, or is cancelled when there
// was none, so that no test waits in a modal loop. Objects live on the
// stack, the newest ending first.
#pragma once

#include "toolkit/ModalRunner.h"

#include <QDialog>
#include <QList>

#include <functional>
#include <optional>

class ScopedModalRunner final : public ModalRunner
{
public:
    ScopedModalRunner() : m_previous(install(this)) {}
    ~ScopedModalRunner() override { install(m_previous); }
    ScopedModalRunner(const ScopedModalRunner &) = delete;
    ScopedModalRunner &operator=(const ScopedModalRunner &) = delete;

    template <class Dialog>
    void Answer(std::function<int(Dialog &)> answer)
    {
        m_answers.prepend([answer = std::move(answer)](QDialog &dialog) -> std::optional<int> {
            if (auto *typed = dynamic_cast<Dialog *>(&dialog))
                return answer(*typed);
            return std::nullopt;
        });
    }

    int Run(QDialog &dialog) override
    {
        for (const auto &answer : std::as_const(m_answers)) {
            if (const std::optional<int> code = answer(dialog))
                return *code;
        }
        return m_previous ? m_previous->Run(dialog) : int(QDialog::Rejected);
    }

private:
    ModalRunner *m_previous;
    QList<std::function<std::optional<int>(QDialog &)>> m_answers;
};

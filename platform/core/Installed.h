// The object that stands behind an interface a lower layer declares and a
// higher one implements (the message box service, the toolkit's and the
// forms' hosts, the modal runner): the one installed, or the interface's
// own fallback while none is. Each interface keeps one of these for its
// static current() and install(). GUI thread only.
#pragma once

#include <utility>

template <class Interface>
class Installed
{
public:
    explicit Installed(Interface &fallback) : m_fallback(fallback) {}

    Interface *current() const { return m_installed ? m_installed : &m_fallback; }
    // Null installs the fallback again; gives the one installed before,
    // null when there was none.
    Interface *install(Interface *object) { return std::exchange(m_installed, object); }

private:
    Interface &m_fallback;
    Interface *m_installed = nullptr;
};

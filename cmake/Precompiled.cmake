# Precompiled headers: the Qt and standard headers that most files of a
# library include, parsed once per library instead of once per file.
#
#   tq_precompile(<target> CORE|WIDGETS [ALONE])
# CORE for the windowless libraries, WIDGETS for those that draw. ALONE for
# a target whose own defines would make its parse unfit for the others.
# The test binaries have none: they compile in batches, where a parse of
# their own (each test binary defines its own folders) saved no time and
# cost some 200 MB apiece.

set(TQ_PCH_CORE
    <QByteArray> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QString> <QStringList>
    <algorithm> <array> <cmath> <functional> <memory> <optional> <utility> <vector>)
set(TQ_PCH_WIDGETS ${TQ_PCH_CORE}
    <QAction> <QApplication> <QComboBox> <QDialogButtonBox> <QGridLayout> <QGuiApplication>
    <QLabel> <QLineEdit> <QMdiArea> <QMenu> <QPainter> <QPushButton> <QWidget>)

option(TQ_PRECOMPILE "Precompile the common Qt and standard headers" ON)

# The first target of a kind parses its headers; the later ones reuse that
# parse, so a build holds three precompiled headers instead of one a
# library (each some 150-200 MB in the sanitizer build). GCC refuses a
# reused parse made with other defines that the headers use, and
# -Winvalid-pch says so.
function(tq_precompile target kind)
    if(NOT TQ_PRECOMPILE)
        return()
    endif()
    get_property(owner GLOBAL PROPERTY TQ_PCH_OWNER_${kind})
    if(ARGV2 STREQUAL "ALONE")
        target_precompile_headers(${target} PRIVATE ${TQ_PCH_${kind}})
    elseif(owner)
        target_precompile_headers(${target} REUSE_FROM ${owner})
    else()
        target_precompile_headers(${target} PRIVATE ${TQ_PCH_${kind}})
        set_property(GLOBAL PROPERTY TQ_PCH_OWNER_${kind} ${target})
    endif()
endfunction()

# Precompiled headers: the Qt and standard headers that most files of a
# library include, parsed once per library instead of once per file.
#
#   tq_precompile(<target> CORE|WIDGETS|TEST)
# CORE for the windowless libraries, WIDGETS for those that draw, TEST for
# the test binaries (the widgets and GoogleTest).

set(TQ_PCH_CORE
    <QByteArray> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QString> <QStringList>
    <algorithm> <array> <cmath> <functional> <memory> <optional> <utility> <vector>)
set(TQ_PCH_WIDGETS ${TQ_PCH_CORE}
    <QAction> <QApplication> <QComboBox> <QDialogButtonBox> <QGridLayout> <QGuiApplication>
    <QLabel> <QLineEdit> <QMdiArea> <QMenu> <QPainter> <QPushButton> <QWidget>)
set(TQ_PCH_TEST ${TQ_PCH_WIDGETS} <QTemporaryDir> <gtest/gtest.h>)

option(TQ_PRECOMPILE "Precompile the common Qt and standard headers" ON)

function(tq_precompile target kind)
    if(TQ_PRECOMPILE)
        target_precompile_headers(${target} PRIVATE ${TQ_PCH_${kind}})
    endif()
endfunction()

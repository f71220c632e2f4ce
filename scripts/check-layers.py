#!/usr/bin/env python3
"""Fails when a source file includes a header of a layer above its own, or
when a header of the report model declares or includes a window.

The layers, lowest first: platform (core, sql, store, text), foundation
(db, eval, util), res, platform/ui, toolkit, shell, forms and report/model
(side by side), report/module, report/view, electricity/master,
electricity/billing, app. A layer may include itself and what its own list
names; tests/<folder> may include what <folder> may, and tests/support (its
year database only where <folder> sees foundation, on which it is built).
Relative includes are resolved first, as the compiler does, so "../" cannot
climb unseen.

The report model keeps the report's data, storage, exchange and documents;
its windows and dialogs live in report/module. A header under report/model
that includes a Qt Widgets header or a header of ours declaring a window, or
that declares a class derived from a window, is named. A window is a class
of Qt Widgets or one of ours derived from one, directly or not."""
import os
import re
import subprocess
import sys

BELOW = {
    'platform': set(),
    'foundation': {'platform'},
    'res': set(),
    'platform_ui': {'platform', 'res'},
    'toolkit': {'platform', 'foundation', 'res', 'platform_ui'},
    'shell': {'toolkit'},
    'forms': {'shell'},
    'report_model': {'shell'},
    'report_module': {'report_model'},
    'report_view': {'report_module'},
    'electricity_master': {'forms', 'report_view'},
    'electricity_billing': {'electricity_master'},
    'app': {'electricity_billing'},
    'support': {'platform'},
    'support_year': {'support', 'foundation'},
}
PREFIXES = [
    ('platform/ui/', 'platform_ui'), ('platform/', 'platform'),
    ('foundation/', 'foundation'), ('res/', 'res'), ('toolkit/', 'toolkit'),
    ('shell/', 'shell'), ('forms/', 'forms'), ('report/model/', 'report_model'),
    ('report/module/', 'report_module'), ('report/view/', 'report_view'),
    ('electricity/master/', 'electricity_master'), ('electricity/billing/', 'electricity_billing'),
    ('app/', 'app'),
    ('tests/support/YearDatabaseFixture.', 'support_year'), ('tests/support/UnreadableYear.', 'support_year'),
    ('tests/support/', 'support'),
]
# How an include is spelt below each include root.
ROOTS = {'core': 'platform/core', 'sql': 'platform/sql', 'store': 'platform/store',
         'text': 'platform/text', 'ui': 'platform/ui', 'db': 'foundation/db',
         'eval': 'foundation/eval', 'util': 'foundation/util'}

# The classes of Qt Widgets that are windows or parts of them, as far as
# our code uses them; a header of Qt Widgets is spelt after its class.
QT_WIDGETS = {
    'QAbstractButton', 'QAbstractItemView', 'QAbstractScrollArea', 'QAbstractSpinBox', 'QCheckBox',
    'QColorDialog', 'QComboBox', 'QDialog', 'QDialogButtonBox', 'QDockWidget', 'QFileDialog', 'QFontDialog',
    'QFrame', 'QGroupBox', 'QHeaderView', 'QInputDialog', 'QLabel', 'QLineEdit', 'QListView', 'QListWidget',
    'QMainWindow', 'QMdiArea', 'QMdiSubWindow', 'QMenu', 'QMenuBar', 'QMessageBox', 'QPlainTextEdit',
    'QProgressDialog', 'QPushButton', 'QRadioButton', 'QScrollArea', 'QScrollBar', 'QSpinBox', 'QSplitter',
    'QStackedWidget', 'QStatusBar', 'QTabWidget', 'QTableView', 'QTableWidget', 'QTextEdit', 'QToolBar',
    'QToolButton', 'QTreeView', 'QTreeWidget', 'QWidget', 'QWizard',
}
MODEL = 'report/model/'
CLASS = re.compile(r'^[ \t]*class\s+(?:\w+\s+)*?(\w+)\s*(?:final\s*)?:([^{;]*)\{', re.M)
INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]+"([^"]+)"', re.M)
SYSTEM_INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]+<([^>]+)>', re.M)


def bases_of(text):
    """(class, [base], offset) of each class declared with bases."""
    for match in CLASS.finditer(text):
        bases = []
        for base in re.sub(r'<[^<>]*>', '', match.group(2)).split(','):
            words = [w for w in base.split() if w not in ('public', 'protected', 'private', 'virtual')]
            if words:
                bases.append(words[-1].split('::')[-1])
        yield match.group(1), bases, match.start()


def windows_by_header(texts):
    """Our headers that declare a window, with the window's name."""
    derived = {}
    for path, text in texts.items():
        if path.endswith('.h'):
            for name, bases, _ in bases_of(text):
                derived.setdefault(name, (path, bases))
    windows = set(QT_WIDGETS)
    grown = True
    while grown:
        grown = False
        for name, (_, bases) in derived.items():
            if name not in windows and windows.intersection(bases):
                windows.add(name)
                grown = True
    headers = {}
    for name, (path, _) in derived.items():
        if name in windows:
            headers.setdefault(path, name)
    return windows, headers


def model_windows(path, text, windows, headers):
    """Where a header of the report model declares or includes a window."""
    faults = []

    def at(offset):
        return f'{path}:{text.count(chr(10), 0, offset) + 1}'

    for match in SYSTEM_INCLUDE.finditer(text):
        if match.group(1).split('/')[-1] in QT_WIDGETS or match.group(1).startswith('QtWidgets'):
            faults.append(f'{at(match.start())}: the report model includes <{match.group(1)}>, a window')
    for match in INCLUDE.finditer(text):
        window = headers.get(resolve(path, match.group(1)))
        if window:
            faults.append(f'{at(match.start())}: the report model includes "{match.group(1)}", '
                          f'which declares the window {window}')
    for name, bases, offset in bases_of(text):
        for base in windows.intersection(bases):
            faults.append(f'{at(offset)}: the report model declares the window {name} (a {base})')
    return faults


def allowed(layer):
    seen, todo = {layer}, [layer]
    while todo:
        for lower in BELOW[todo.pop()]:
            if lower not in seen:
                seen.add(lower)
                todo.append(lower)
    return seen


def layer_of(path):
    for prefix, layer in PREFIXES:
        if path.startswith(prefix):
            return layer
    return None


def resolve(includer, spelt):
    local = os.path.normpath(os.path.join(os.path.dirname(includer), spelt))
    if os.path.exists(local):
        return local
    head = spelt.split('/', 1)[0]
    if head in ROOTS:
        return ROOTS[head] + spelt[len(head):]
    if os.path.exists(os.path.join('tests/support', spelt)):
        return 'tests/support/' + spelt
    return spelt


def main():
    os.chdir(subprocess.check_output(['git', 'rev-parse', '--show-toplevel'], text=True).strip())
    files = subprocess.check_output(['git', 'ls-files', '*.cpp', '*.h'], text=True).split()
    faults = []
    texts = {}
    for path in files:
        with open(path, encoding='utf-8') as source:
            texts[path] = source.read()
    windows, headers = windows_by_header(texts)
    for path in files:
        if path.startswith('tests/') and not path.startswith('tests/support/'):
            folder = path.split('/')[1]
            own = {'platform': 'platform_ui', 'report': 'report_view',
                   'electricity': 'electricity_billing'}.get(folder, folder)
            may = allowed(own) | allowed('support')
            if 'foundation' in may:
                may.add('support_year')
        elif path.startswith('bench/'):
            continue
        else:
            own = layer_of(path)
            if own is None:
                continue
            may = allowed(own)
        text = texts[path]
        if path.startswith(MODEL) and path.endswith('.h'):
            faults.extend(model_windows(path, text, windows, headers))
        for match in INCLUDE.finditer(text):
            target = layer_of(resolve(path, match.group(1)))
            if target is not None and target not in may:
                line = text.count('\n', 0, match.start()) + 1
                faults.append(f'{path}:{line}: includes "{match.group(1)}" of layer {target}, above its own')
    for fault in faults:
        print(fault)
    if faults:
        print(f'{len(faults)} fault(s): includes that go up the layers, or windows in the report model.')
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())

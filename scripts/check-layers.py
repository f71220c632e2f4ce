#!/usr/bin/env python3
"""Fails when a source file includes a header of a layer above its own.

The layers, lowest first: platform (core, sql, store, text), foundation
(db, eval, util), res, platform/ui, toolkit, shell, forms and report/model
(side by side), report/view, electricity/master, electricity/billing, app.
A layer may include itself and what its own list names; tests/<folder>
may include what <folder> may, and tests/support (its year database only
where <folder> sees foundation, on which it is built). Relative includes are
resolved first, as the compiler does, so "../" cannot climb unseen."""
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
    'report_view': {'report_model'},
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
    ('report/view/', 'report_view'), ('electricity/master/', 'electricity_master'),
    ('electricity/billing/', 'electricity_billing'), ('app/', 'app'),
    ('tests/support/YearDatabaseFixture.', 'support_year'), ('tests/support/', 'support'),
]
# How an include is spelt below each include root.
ROOTS = {'core': 'platform/core', 'sql': 'platform/sql', 'store': 'platform/store',
         'text': 'platform/text', 'ui': 'platform/ui', 'db': 'foundation/db',
         'eval': 'foundation/eval', 'util': 'foundation/util'}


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
    include = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
    faults = []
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
        with open(path, encoding='utf-8') as source:
            text = source.read()
        for match in include.finditer(text):
            target = layer_of(resolve(path, match.group(1)))
            if target is not None and target not in may:
                line = text.count('\n', 0, match.start()) + 1
                faults.append(f'{path}:{line}: includes "{match.group(1)}" of layer {target}, above its own')
    for fault in faults:
        print(fault)
    if faults:
        print(f'{len(faults)} include(s) go up the layers.')
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())

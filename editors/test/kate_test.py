#!/usr/bin/env python3
"""The KSyntaxHighlighting definition, read by KSyntaxHighlighting's own
command-line highlighter (kate-syntax-highlighter, Debian's
libkf5syntaxhighlighting-tools): every part of each line of cases.json gets the
format its kind names. Its --syntax-trace=format output puts, below each line,
each token's format name at the token's first column."""
import json
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
KINDS = {
    'comment': 'Comment', 'directive': 'Directive', 'number': 'Number',
    'scene-name': 'SceneName', 'call': 'Call', 'call-name': 'CallName',
    'modifier': 'Modifier', 'variable': 'Variable', 'operator': 'Operator',
    'value': 'Value', 'assignment': 'Assignment', 'alternative': 'Alternative',
    'group': 'Group', 'hidden': 'Hidden', 'literal': 'Literal',
    'paragraph': 'Paragraph', 'layout': 'Layout', 'condition-end': 'ConditionEnd',
    'text': 'Text',
}
ESCAPE = re.compile(r'\x1b\[[0-9;]*[A-Za-z]')
SOURCE_LINE = '\x1b[48;2;255;255;255m'


def formats_by_line(lines, output):
    """Per source line, the format of each column."""
    result = []
    starts = None
    for raw in output.split('\n'):
        if raw.startswith(SOURCE_LINE) or (raw.startswith('\x1b[0m' + SOURCE_LINE)):
            starts = {}
            result.append(starts)
            continue
        if starts is None:
            continue
        for m in re.finditer(r'[A-Za-z][A-Za-z0-9]*', ESCAPE.sub('', raw)):
            starts.setdefault(m.start(), m.group(0))
    columns = []
    for line, starts in zip(lines, result):
        formats, current = [], 'Text'
        for i in range(len(line)):
            current = starts.get(i, current)
            formats.append(current)
        columns.append(formats)
    return columns


def main():
    cases = json.load(open(os.path.join(HERE, 'cases.json'), encoding='utf-8'))
    lines = [c['line'] for c in cases]
    with tempfile.TemporaryDirectory() as data:
        syntax = os.path.join(data, 'org.kde.syntax-highlighting', 'syntax')
        os.makedirs(syntax)
        with open(os.path.join(HERE, '..', 'vellmoras.xml'), 'rb') as src:
            with open(os.path.join(syntax, 'vellmoras.xml'), 'wb') as dst:
                dst.write(src.read())
        source = os.path.join(data, 'cases.scn')
        with open(source, 'w', encoding='utf-8') as f:
            f.write('\n'.join(lines) + '\n')
        env = dict(os.environ, XDG_DATA_HOME=data, QT_QPA_PLATFORM='offscreen')
        run = subprocess.run(['kate-syntax-highlighter', '-s', 'Vellmoras', '-f', 'ansi',
                              '--syntax-trace', 'format', source],
                             env=env, capture_output=True, text=True, check=True)
    columns = formats_by_line(lines, run.stdout)
    if len(columns) != len(lines):
        print(f'the highlighter gave {len(columns)} lines for {len(lines)}: {run.stderr}')
        return 1
    failures = 0
    for case, formats in zip(cases, columns):
        start = 0
        for part, kind in case['parts']:
            at = case['line'].index(part, start)
            for i in range(at, at + len(part)):
                if formats[i] != KINDS[kind]:
                    print(f'"{case["line"]}": "{part}" at {i} is {formats[i]}, not {kind}')
                    failures += 1
                    break
            start = at + len(part)
    print(f'{len(cases)} lines checked, {failures} failures')
    return 0 if failures == 0 else 1


sys.exit(main())

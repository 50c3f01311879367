#!/usr/bin/env python3
"""Fails, naming them, when any test of the build directory given runs without the leak
suppressions (LSAN_OPTIONS pointing at tests/lsan.supp) or without a variable it was given
beside them: ctest silently drops variables that reach it split from their list."""
import json
import subprocess
import sys

build = sys.argv[1]
listing = subprocess.run(['ctest', '--test-dir', build, '--show-only=json-v1'], check=True,
                         capture_output=True, text=True).stdout
missing = []
tests = json.loads(listing)['tests']
for test in tests:
    environment = []
    for prop in test.get('properties', []):
        if prop['name'] == 'ENVIRONMENT':
            environment = prop['value']
    if not any(v.startswith('LSAN_OPTIONS=suppressions=') and 'lsan.supp:' in v
               for v in environment):
        missing.append(test['name'])
    # Tests that run Qt in a test process need the offscreen platform next to the suppressions.
    if test['name'].startswith(('shell_tests', 'fuzz_form')) or 'Startup' in test['name']:
        if 'QT_QPA_PLATFORM=offscreen' not in environment:
            missing.append(test['name'] + ' (QT_QPA_PLATFORM)')
for name in missing:
    print('no leak suppressions or environment:', name)
print(f'{len(tests) - len(missing)} of {len(tests)} tests have their environment')
sys.exit(1 if missing or not tests else 0)
